#include <gtk/gtk.h>
#include <wx/app.h>

#include <string>

#include "support/toolkit_theme.h"

namespace kestrin::testing {

namespace {

std::string g_earlier_theme;

void SetTheme(const char* name, gboolean dark) {
  g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", dark,
               "gtk-theme-name", name, nullptr);
}

}  // namespace

DesktopTheme::DesktopTheme(Kind kind) {
  gchar* earlier = nullptr;
  g_object_get(gtk_settings_get_default(), "gtk-theme-name", &earlier, nullptr);
  g_earlier_theme = earlier != nullptr ? earlier : "Adwaita";
  g_free(earlier);
  // The toolkit hears of a theme by its name, given again with the dark
  // variant.
  if (kind == kDark) {
    SetTheme("Adwaita", TRUE);
  } else {
    SetTheme("HighContrastInverse", FALSE);
  }
  if (wxTheApp != nullptr) wxTheApp->Yield(true);
}

DesktopTheme::~DesktopTheme() {
  SetTheme(g_earlier_theme.c_str(), FALSE);
  if (wxTheApp != nullptr) wxTheApp->Yield(true);
}

}  // namespace kestrin::testing
