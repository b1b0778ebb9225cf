#pragma once

#include <string>
#include <vector>

class wxWindow;

namespace kestrin::testing {

// What assistive technology is told of a window, as a screen reader asks for
// it: with GTK its ATK object, on Windows its MSAA object
// (AccessibleObjectFromWindow, as UI Automation's MSAA proxy gets it).
struct AccessibleFacts {
  std::string role;  // "push button", "text" ("editable text" on Windows), "panel"
  std::string name;
  // The names of the objects it is labelled by (ATK only).
  std::vector<std::string> labelled_by;
};

AccessibleFacts AccessibleFactsOf(wxWindow& window);

}  // namespace kestrin::testing
