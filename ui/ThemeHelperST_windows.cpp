// The theme helper on Windows: the system's visual-styles library, uxtheme.dll, loaded by
// name when the helper is made. Without it, or without one of its functions, the helper
// answers as if the application were unthemed, and the buttons draw classically.
#include <wx/dc.h>
#include <wx/msw/private.h>
#include <wx/window.h>

#include <string_view>

#include "ui/ThemeHelperST.h"

namespace {

using HTHEME = HANDLE;
using OpenThemeDataFn = HTHEME(WINAPI*)(HWND, LPCWSTR);
using CloseThemeDataFn = HRESULT(WINAPI*)(HTHEME);
using DrawThemeBackgroundFn = HRESULT(WINAPI*)(HTHEME, HDC, int, int, const RECT*, const RECT*);
using IsAppThemedFn = BOOL(WINAPI*)();

// The entry point `name` of `module`, as the function type it has (through
// void (*)(), the type a function pointer may be cast from and to freely).
template <typename Function>
Function EntryPoint(HMODULE module, const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(::GetProcAddress(module, name)));
}

RECT ToRect(const wxRect& rect) {
  return RECT{rect.GetLeft(), rect.GetTop(), rect.GetRight() + 1, rect.GetBottom() + 1};
}

}  // namespace

struct CThemeHelperST::Library {
  HMODULE module = nullptr;
  OpenThemeDataFn open = nullptr;
  CloseThemeDataFn close = nullptr;
  DrawThemeBackgroundFn draw = nullptr;
  IsAppThemedFn is_app_themed = nullptr;

  ~Library() {
    if (module != nullptr) ::FreeLibrary(module);
  }
};

class ThemeData {
 public:
  explicit ThemeData(HTHEME theme) : m_theme(theme) {}
  HTHEME Theme() const { return m_theme; }

 private:
  HTHEME m_theme;
};

CThemeHelperST::CThemeHelperST() {
  // From the system folder only, never from beside the program or the working folder.
  const HMODULE module = ::LoadLibraryExW(L"uxtheme.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (module == nullptr) return;
  auto library = std::make_unique<Library>();
  library->module = module;
  library->open = EntryPoint<OpenThemeDataFn>(module, "OpenThemeData");
  library->close = EntryPoint<CloseThemeDataFn>(module, "CloseThemeData");
  library->draw = EntryPoint<DrawThemeBackgroundFn>(module, "DrawThemeBackground");
  library->is_app_themed = EntryPoint<IsAppThemedFn>(module, "IsAppThemed");
  // All four or none: a theme that can be opened but not drawn would leave a blank face.
  if (library->open != nullptr && library->close != nullptr && library->draw != nullptr &&
      library->is_app_themed != nullptr) {
    m_library = std::move(library);
  }
}

CThemeHelperST::~CThemeHelperST() = default;

ThemeHandle CThemeHelperST::OpenThemeData(wxWindow* window, const char16_t* class_list) {
  // Only buttons have a look here, as on every platform.
  if (m_library == nullptr || window == nullptr || class_list == nullptr ||
      std::u16string_view(class_list) != u"BUTTON")
    return nullptr;
  const HTHEME theme = m_library->open(window->GetHWND(), L"BUTTON");
  return theme == nullptr ? nullptr : new ThemeData(theme);
}

bool CThemeHelperST::CloseThemeData(ThemeHandle theme) {
  if (theme == nullptr) return false;
  if (m_library != nullptr) m_library->close(theme->Theme());
  delete theme;
  return true;
}

bool CThemeHelperST::DrawThemeBackground(ThemeHandle theme, wxDC& dc, int part, int state,
                                         const wxRect& rect, const wxRect* clip) {
  if (m_library == nullptr || theme == nullptr || part != BP_PUSHBUTTON || state < PBS_NORMAL ||
      state > PBS_DEFAULTED)
    return false;
  // The device context of any wxDC, a graphics-context one included; it maps the DC's
  // logical coordinates, as wxWidgets' own renderer relies on.
  const wxDC::TempHDC hdc(dc);
  const RECT face = ToRect(rect);
  RECT clip_rect{};
  if (clip != nullptr) clip_rect = ToRect(*clip);
  return SUCCEEDED(m_library->draw(theme->Theme(), hdc.GetHDC(), part, state, &face,
                                   clip != nullptr ? &clip_rect : nullptr));
}

bool CThemeHelperST::IsAppThemed() {
  return m_library != nullptr && m_library->is_app_themed() != FALSE;
}
