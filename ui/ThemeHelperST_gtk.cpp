// The theme helper with GTK: push-button faces drawn by the toolkit's native
// renderer in the desktop's GTK theme.
#include <wx/dc.h>
#include <wx/renderer.h>
#include <wx/window.h>

#include <string_view>

#include "ui/ThemeHelperST.h"

// Empty, yet still created: a non-null m_library is what makes IsLoaded() answer true.
struct CThemeHelperST::Library {};

// Borrows the window without owning it, so a handle must be closed before its window is destroyed.
class ThemeData {
 public:
  explicit ThemeData(wxWindow* window) : m_window(window) {}
  wxWindow* Window() const { return m_window; }

 private:
  wxWindow* m_window;
};

namespace {

// Maps a PBS_ state to the renderer's flags. A pressed button also counts as hovered, and
// PBS_NORMAL takes the default branch with no flags.
int RendererFlags(int state) {
  switch (state) {
    case PBS_HOT:
      return wxCONTROL_CURRENT;
    case PBS_PRESSED:
      return wxCONTROL_PRESSED | wxCONTROL_CURRENT;
    case PBS_DISABLED:
      return wxCONTROL_DISABLED;
    case PBS_DEFAULTED:
      return wxCONTROL_ISDEFAULT;
    default:
      return 0;
  }
}

}  // namespace

CThemeHelperST::CThemeHelperST() : m_library(std::make_unique<Library>()) {}

// Defaulted here, where Library is a complete type, as unique_ptr needs to delete it.
CThemeHelperST::~CThemeHelperST() = default;

ThemeHandle CThemeHelperST::OpenThemeData(wxWindow* window, const char16_t* class_list) {
  // Only buttons have a look here; other classes have no theme data.
  if (window == nullptr || class_list == nullptr || std::u16string_view(class_list) != u"BUTTON")
    return nullptr;
  // The caller owns this allocation until it passes the handle to CloseThemeData.
  return new ThemeData(window);
}

bool CThemeHelperST::CloseThemeData(ThemeHandle theme) {
  if (theme == nullptr) return false;
  delete theme;
  return true;
}

bool CThemeHelperST::DrawThemeBackground(ThemeHandle theme, wxDC& dc, int part, int state,
                                         const wxRect& rect, const wxRect* clip) {
  // States 1 to 5 pass; 0 or 6 is turned away before the renderer is touched.
  if (theme == nullptr || part != BP_PUSHBUTTON || state < PBS_NORMAL || state > PBS_DEFAULTED)
    return false;
  wxRendererNative& renderer = wxRendererNative::Get();
  if (clip != nullptr) {
    // The clipping ends with this block, so the drawing has to happen inside it.
    const wxDCClipper clipper(dc, *clip);
    renderer.DrawPushButton(theme->Window(), dc, rect, RendererFlags(state));
  } else {
    renderer.DrawPushButton(theme->Window(), dc, rect, RendererFlags(state));
  }
  return true;
}

bool CThemeHelperST::IsAppThemed() { return true; }
