#include "ui/ThemeHelperST.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <string>

namespace {

// By bare name first (the executable's RUNPATH is $ORIGIN); then explicitly
// from the executable's folder, which is where the name resolves when a
// wrapper such as a sanitizer runtime makes the dlopen call on our behalf.
void* LoadModule(const char* module_name) {
  if (void* handle = ::dlopen(module_name, RTLD_NOW | RTLD_LOCAL)) return handle;
  if (std::string(module_name).find('/') != std::string::npos) return nullptr;
  char executable[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", executable, sizeof executable - 1);
  if (length <= 0) return nullptr;
  std::string path(executable, static_cast<std::size_t>(length));
  path.resize(path.rfind('/') + 1);
  return ::dlopen((path + module_name).c_str(), RTLD_NOW | RTLD_LOCAL);
}

}  // namespace

CThemeHelperST::CThemeHelperST() : CThemeHelperST(KESTRIN_THEME_MODULE) {}

CThemeHelperST::CThemeHelperST(const char* module_name) : m_hDll(LoadModule(module_name)) {}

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

HRESULT CThemeHelperST::DrawThemeBackground(HTHEME theme, HDC dc, int part, int state,
                                            const ThemeRect* rect, const ThemeRect* clip) {
  auto fn = reinterpret_cast<DrawThemeBackgroundFn>(GetProc("DrawThemeBackground"));
  return fn == nullptr ? KESTRIN_E_FAIL : fn(theme, dc, part, state, rect, clip);
}

BOOL CThemeHelperST::IsAppThemed() {
  auto fn = reinterpret_cast<IsAppThemedFn>(GetProc("IsAppThemed"));
  return fn == nullptr ? 0 : fn();
}
