/* The visual-styles interface shared by CThemeHelperST and the modules it
   loads. Plain C so a module can be written in either language. */
#ifndef KESTRIN_UI_THEME_API_H
#define KESTRIN_UI_THEME_API_H

#include <stdint.h>
#ifndef __cplusplus
#include <uchar.h>
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef int BOOL;
typedef int32_t HRESULT;
typedef void* HTHEME;
/* A window is a wxWindow*, a device context a wxDC*. */
typedef void* HWND;
typedef void* HDC;

typedef struct ThemeRect {
  int left;
  int top;
  int right;
  int bottom;
} ThemeRect;

#define KESTRIN_S_OK ((HRESULT)0)
#define KESTRIN_E_FAIL ((HRESULT)0x80004005u)
#define KESTRIN_E_INVALIDARG ((HRESULT)0x80070057u)

/* Part and states of a push button. */
enum { BP_PUSHBUTTON = 1 };
enum { PBS_NORMAL = 1, PBS_HOT = 2, PBS_PRESSED = 3, PBS_DISABLED = 4, PBS_DEFAULTED = 5 };

/* Bare file name of our visual-styles module; found through the
   executable's RUNPATH ($ORIGIN). */
#define KESTRIN_THEME_MODULE "libkestrin_uxtheme.so"

typedef HTHEME (*OpenThemeDataFn)(HWND window, const char16_t* class_list);
typedef HRESULT (*CloseThemeDataFn)(HTHEME theme);
typedef HRESULT (*DrawThemeBackgroundFn)(HTHEME theme, HDC dc, int part, int state,
                                         const ThemeRect* rect, const ThemeRect* clip);
typedef BOOL (*IsAppThemedFn)(void);

#ifdef __cplusplus
}
#endif

#endif
