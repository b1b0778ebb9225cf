#include "ui/tab_order.h"

namespace {

// The window or one of its children takes the focus from the keyboard.
bool TakesKeyboardFocus(const wxWindow* window) {
  return !window->IsTopLevel() && window->CanAcceptFocusFromKeyboard();
}

// `window`'s first (or last) child that takes the focus; `window` itself
// when none does (it takes the focus itself).
wxWindow* EntryOf(wxWindow* window, bool forward) {
  const wxWindowList& children = window->GetChildren();
  if (forward) {
    for (wxWindow* child : children)
      if (TakesKeyboardFocus(child)) return child;
  } else {
    for (auto node = children.GetLast(); node != nullptr; node = node->GetPrevious())
      if (TakesKeyboardFocus(node->GetData())) return node->GetData();
  }
  return window;
}

}  // namespace

wxWindow* FindTabStop(const wxWindow* from, bool forward) {
  wxWindow* parent = from->GetParent();
  if (parent == nullptr) return nullptr;
  const wxWindowList& children = parent->GetChildren();
  auto self = children.Find(const_cast<wxWindow*>(from));
  if (self == nullptr) return parent;
  auto step = [&](wxWindowList::compatibility_iterator node) {
    if (forward) return node->GetNext() ? node->GetNext() : children.GetFirst();
    return node->GetPrevious() ? node->GetPrevious() : children.GetLast();
  };
  for (auto node = step(self); node != self; node = step(node)) {
    wxWindow* candidate = node->GetData();
    if (TakesKeyboardFocus(candidate)) return EntryOf(candidate, forward);
  }
  return parent;
}
