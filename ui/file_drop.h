#pragma once

#include <wx/dnd.h>

#include <functional>

// Takes files dragged from a file manager: hands the first one's path, and
// where it was dropped, to `dropped`, which says whether it took it.
class PathDropTarget : public wxFileDropTarget {
 public:
  using Dropped = std::function<bool(wxCoord x, wxCoord y, const wxString& path)>;
  explicit PathDropTarget(Dropped dropped) : m_dropped(std::move(dropped)) {}

  bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& files) override;

 private:
  Dropped m_dropped;
};
