#include "ui/ThemeHelperST.h"

#include <dlfcn.h>

CThemeHelperST::CThemeHelperST() : CThemeHelperST(KESTRIN_THEME_MODULE) {}

CThemeHelperST::CThemeHelperST(const char* module_name) : m_hDll(::dlopen(module_name, RTLD_NOW | RTLD_LOCAL)) {}

CThemeHelperST::~CThemeHelperST() {
  if (m_hDll != nullptr) ::dlclose(m_hDll);
  m_hDll = nullptr;
}

// Looked up on every call: a module missing an entry point answers as if it
// were not loaded at all.
void* CThemeHelperST::GetProc(const char* name) const {
  return m_hDll == nullptr ? nullptr : ::dlsym(m_hDll, name);
}

HTHEME CThemeHelperST::OpenThemeData(HWND window, const char16_t* class_list) {
  auto fn = reinterpret_cast<OpenThemeDataFn>(GetProc("OpenThemeData"));
  return fn == nullptr ? nullptr : fn(window, class_list);
}

HRESULT CThemeHelperST::CloseThemeData(HTHEME theme) {
  auto fn = reinterpret_cast<CloseThemeDataFn>(GetProc("CloseThemeData"));
  return fn == nullptr ? KESTRIN_E_FAIL : fn(theme);
}

HRESULT CThemeHelperST::DrawThemeBackground(HTHEME theme, HDC dc, int part, int state, const ThemeRect* rect,
                                            const ThemeRect* clip) {
  auto fn = reinterpret_cast<DrawThemeBackgroundFn>(GetProc("DrawThemeBackground"));
  return fn == nullptr ? KESTRIN_E_FAIL : fn(theme, dc, part, state, rect, clip);
}

BOOL CThemeHelperST::IsAppThemed() {
  auto fn = reinterpret_cast<IsAppThemedFn>(GetProc("IsAppThemed"));
  return fn == nullptr ? 0 : fn();
}
