/*
 * Walks the window tree with an explicit stack, saving each non-empty tooltip text before
 * unsetting it, so the destructor can restore it.
 */
#include "ui/hidden_tooltips.h"

HiddenToolTips::HiddenToolTips(wxWindow& root) {
  std::vector<wxWindow*> todo{&root};
  while (!todo.empty()) {
    wxWindow* window = todo.back();
    todo.pop_back();
    if (!window->GetToolTipText().empty()) {
      m_taken.emplace_back(window, window->GetToolTipText());
      window->UnsetToolTip();
    }
    // Top-level children, such as dialogs, are skipped with everything inside them.
    for (wxWindow* child : window->GetChildren())
      if (!child->IsTopLevel()) todo.push_back(child);
  }
}

HiddenToolTips::~HiddenToolTips() {
  for (auto& [window, text] : m_taken)
    if (window) window->SetToolTip(text);
}
