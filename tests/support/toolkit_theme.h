#pragma once

namespace kestrin::testing {

// While it lives the desktop has a dark theme, chosen while the program runs
// as a user would in the desktop's settings; the theme before it comes back
// when it goes. With GTK it is a theme by name (GtkSettings), on Windows the
// system colours of a dark scheme (SetSysColors), which each window hears of.
class DesktopTheme {
 public:
  enum Kind { kDark, kHighContrastInverse };
  explicit DesktopTheme(Kind kind);
  ~DesktopTheme();
  DesktopTheme(const DesktopTheme&) = delete;
  DesktopTheme& operator=(const DesktopTheme&) = delete;
};

}  // namespace kestrin::testing
