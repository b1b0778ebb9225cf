#include "ui/tab_order.h"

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
    if (!candidate->IsTopLevel() && candidate->CanAcceptFocusFromKeyboard()) return candidate;
  }
  return parent;
}
