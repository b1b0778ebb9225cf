// Opening a folder or a file with GTK: through GIO, which asks the desktop's
// list of programs (mimeapps.list, the programs' desktop entries) for the
// default one, as the desktop's own file manager does.
#include <gio/gio.h>

#include "app/open_folder.h"

bool LaunchInDesktop(const DesktopTarget& target) {
  // GIO has no way to select a file in a folder: the folder opens.
  GFile* file = g_file_new_for_path(target.path.fn_str());
  gchar* uri = g_file_get_uri(file);
  g_object_unref(file);
  GError* error = nullptr;
  const gboolean launched = g_app_info_launch_default_for_uri(uri, nullptr, &error);
  g_free(uri);
  if (error != nullptr) g_error_free(error);
  return launched != FALSE;
}
