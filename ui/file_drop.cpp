/*
 * Refuses an empty drop; otherwise returns the callback's own answer.
 */
#include "ui/file_drop.h"

bool PathDropTarget::OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& files) {
  if (files.empty()) return false;
  return m_dropped(x, y, files[0]);
}
