#pragma once

#include <wx/string.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <utility>
#include <vector>

// While it lives, no window of `root` (the window and all it holds) shows a
// tooltip: their tooltips are taken away, which hides one on the screen, and
// given back when it goes. So the tooltip of the button that was pressed does
// not stay on the screen over the message box that opens beneath the pointer.
class HiddenToolTips {
 public:
  explicit HiddenToolTips(wxWindow& root);
  ~HiddenToolTips();
  HiddenToolTips(const HiddenToolTips&) = delete;
  HiddenToolTips& operator=(const HiddenToolTips&) = delete;

 private:
  // A window that goes meanwhile is left alone.
  std::vector<std::pair<wxWeakRef<wxWindow>, wxString>> m_taken;
};
