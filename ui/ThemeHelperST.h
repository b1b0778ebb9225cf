#pragma once

#include <wx/gdicmn.h>

#include <memory>

class wxDC;
class wxWindow;

// The part and states of a push button, numbered as the theme library
// numbers them.
enum { BP_PUSHBUTTON = 1 };
enum { PBS_NORMAL = 1, PBS_HOT = 2, PBS_PRESSED = 3, PBS_DISABLED = 4, PBS_DEFAULTED = 5 };

// Theme data opened for one window; what it holds is the theme library's.
class ThemeData;
using ThemeHandle = ThemeData*;

// The visual-styles functions the XP-style buttons draw their faces with.
// With GTK they draw through the toolkit's native renderer, which is always
// there; a Windows build gives the same functions from the system's
// uxtheme.dll, loaded by name, and answers as if unthemed without it, so the
// buttons then draw classically. Each platform has its own source
// (ThemeHelperST_gtk.cpp here), chosen by the build.
class CThemeHelperST {
 public:
  CThemeHelperST();
  virtual ~CThemeHelperST();

  CThemeHelperST(const CThemeHelperST&) = delete;
  CThemeHelperST& operator=(const CThemeHelperST&) = delete;

  // The functions are virtual so that a test can stand in for a theme that
  // is off or has no data for a window.

  // Theme data for drawing `window` as one of `class_list` (only u"BUTTON"
  // has any), to be closed with CloseThemeData; null when there is none.
  virtual ThemeHandle OpenThemeData(wxWindow* window, const char16_t* class_list);
  // Releases theme data; false for null.
  virtual bool CloseThemeData(ThemeHandle theme);
  // Draws `part` in `state` over `rect` of `dc`, inside `clip` only when one
  // is given; false, and nothing drawn, for no theme or an unknown part or
  // state.
  virtual bool DrawThemeBackground(ThemeHandle theme, wxDC& dc, int part, int state,
                                   const wxRect& rect, const wxRect* clip = nullptr);
  // Whether the application draws with visual styles at all.
  virtual bool IsAppThemed();

  // True when the theme library is there.
  bool IsLoaded() const { return m_library != nullptr; }

 private:
  // The platform's theme library: nothing to hold for the toolkit's
  // renderer; the module and its entry points where it is loaded.
  struct Library;
  std::unique_ptr<Library> m_library;
};
