// What assistive technology is told of the controls, with GTK: through ATK,
// the accessible objects GTK gives every widget and the accessibility bridge
// carries to AT-SPI.
#include <gtk/gtk.h>
#include <wx/window.h>

#include "ui/accessibility.h"

namespace {

AtkObject* AccessibleOf(wxWindow& window) {
  GtkWidget* widget = window.GetHandle();
  return widget != nullptr ? gtk_widget_get_accessible(widget) : nullptr;
}

}  // namespace

void SetAccessibleName(wxWindow& window, const wxString& name) {
  if (AtkObject* accessible = AccessibleOf(window))
    atk_object_set_name(accessible, name.utf8_str());
}

void SetAccessibleLabel(wxWindow& window, wxWindow& label) {
  SetAccessibleName(window, AccessibleWords(label.GetLabel()));
  AtkObject* accessible = AccessibleOf(window);
  AtkObject* labelling = AccessibleOf(label);
  if (accessible == nullptr || labelling == nullptr) return;
  atk_object_add_relationship(accessible, ATK_RELATION_LABELLED_BY, labelling);
  atk_object_add_relationship(labelling, ATK_RELATION_LABEL_FOR, accessible);
}

// GTK gives a window that paints itself the accessible object of a container,
// a "panel": it becomes a push button, and its states (enabled, focusable,
// focused) stay GTK's.
// The press is by value for the Windows side, which keeps it.
void ExposeAsPushButton(
    wxWindow& button,
    std::function<void()> /*press*/) {  // NOLINT(performance-unnecessary-value-param)
  AtkObject* accessible = AccessibleOf(button);
  if (accessible == nullptr) return;
  atk_object_set_role(accessible, ATK_ROLE_PUSH_BUTTON);
  atk_object_set_name(accessible, AccessibleWords(button.GetLabel()).utf8_str());
}
