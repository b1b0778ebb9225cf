// Our visual-styles module: push-button faces drawn by the toolkit's native
// renderer (the GTK theme), behind the four C entry points CThemeHelperST
// looks up at run time.
#include <wx/dc.h>
#include <wx/renderer.h>
#include <wx/window.h>

#include <string_view>

#include "ui/theme_api.h"

namespace {

struct ThemeData {
  wxWindow* window;
};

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

#define KESTRIN_EXPORT extern "C" __attribute__((visibility("default")))

KESTRIN_EXPORT HTHEME OpenThemeData(HWND window, const char16_t* class_list) {
  // Only buttons have a look here; other classes have no theme data.
  if (window == nullptr || class_list == nullptr || std::u16string_view(class_list) != u"BUTTON")
    return nullptr;
  return new ThemeData{static_cast<wxWindow*>(window)};
}

KESTRIN_EXPORT HRESULT CloseThemeData(HTHEME theme) {
  if (theme == nullptr) return KESTRIN_E_INVALIDARG;
  delete static_cast<ThemeData*>(theme);
  return KESTRIN_S_OK;
}

KESTRIN_EXPORT HRESULT DrawThemeBackground(HTHEME theme, HDC hdc, int part, int state,
                                           const ThemeRect* rect, const ThemeRect* clip) {
  if (theme == nullptr || hdc == nullptr || rect == nullptr || part != BP_PUSHBUTTON ||
      state < PBS_NORMAL || state > PBS_DEFAULTED)
    return KESTRIN_E_INVALIDARG;
  auto* data = static_cast<ThemeData*>(theme);
  auto* dc = static_cast<wxDC*>(hdc);
  const wxRect area(wxPoint(rect->left, rect->top), wxPoint(rect->right - 1, rect->bottom - 1));
  if (clip != nullptr) {
    wxDCClipper clipper(
        *dc, wxRect(wxPoint(clip->left, clip->top), wxPoint(clip->right - 1, clip->bottom - 1)));
    wxRendererNative::Get().DrawPushButton(data->window, *dc, area, RendererFlags(state));
  } else {
    wxRendererNative::Get().DrawPushButton(data->window, *dc, area, RendererFlags(state));
  }
  return KESTRIN_S_OK;
}

KESTRIN_EXPORT BOOL IsAppThemed(void) { return 1; }
