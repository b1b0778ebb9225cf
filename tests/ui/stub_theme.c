/* A stand-in visual-styles module whose entry points are chosen at build
   time; it counts calls and records the last state drawn. */
#include "ui/theme_api.h"

#define STUB_EXPORT __attribute__((visibility("default")))

/* Calls of OpenThemeData, CloseThemeData, DrawThemeBackground, IsAppThemed. */
STUB_EXPORT int stub_calls[4];
STUB_EXPORT int stub_last_state;
STUB_EXPORT BOOL stub_themed = 1;
STUB_EXPORT int stub_open_fails;

#ifdef STUB_OPEN
static int theme_token;

STUB_EXPORT HTHEME OpenThemeData(HWND window, const char16_t* class_list) {
  (void)window;
  (void)class_list;
  ++stub_calls[0];
  return stub_open_fails ? 0 : &theme_token;
}
#endif

#ifdef STUB_CLOSE
STUB_EXPORT HRESULT CloseThemeData(HTHEME theme) {
  (void)theme;
  ++stub_calls[1];
  return KESTRIN_S_OK;
}
#endif

#ifdef STUB_DRAW
STUB_EXPORT HRESULT DrawThemeBackground(HTHEME theme, HDC dc, int part, int state,
                                        const ThemeRect* rect, const ThemeRect* clip) {
  (void)theme;
  (void)dc;
  (void)part;
  (void)rect;
  (void)clip;
  ++stub_calls[2];
  stub_last_state = state;
  return KESTRIN_S_OK;
}
#endif

#ifdef STUB_THEMED
STUB_EXPORT BOOL IsAppThemed(void) {
  ++stub_calls[3];
  return stub_themed;
}
#endif
