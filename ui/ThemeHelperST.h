#pragma once

#include "ui/theme_api.h"

// The visual-styles functions, loaded from a module at run time so the
// controls still work (drawing classically) when the module is missing.
// Each object loads and releases the module on its own account.
class CThemeHelperST {
 public:
  // Loads our visual-styles module by its bare name.
  CThemeHelperST();
  // Loads `module_name` instead (a bare name or a path).
  explicit CThemeHelperST(const char* module_name);
  virtual ~CThemeHelperST();

  CThemeHelperST(const CThemeHelperST&) = delete;
  CThemeHelperST& operator=(const CThemeHelperST&) = delete;

  // Each returns the module's answer, or null / E_FAIL / FALSE when the
  // module is not loaded or lacks that entry point.
  HTHEME OpenThemeData(HWND window, const char16_t* class_list);
  HRESULT CloseThemeData(HTHEME theme);
  HRESULT DrawThemeBackground(HTHEME theme, HDC dc, int part, int state, const ThemeRect* rect,
                              const ThemeRect* clip);
  BOOL IsAppThemed();

  // True when the module was loaded.
  bool IsLoaded() const { return m_hDll != nullptr; }

 private:
  void* GetProc(const char* name) const;

  void* m_hDll = nullptr;
};
