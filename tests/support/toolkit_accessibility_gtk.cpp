/*
 * Reads a window's role, name and labels from the ATK object of its GTK widget. Without a widget
 * or an ATK object the facts stay empty.
 */
#include <gtk/gtk.h>
#include <wx/window.h>

#include "support/toolkit_accessibility.h"

namespace kestrin::testing {

AccessibleFacts AccessibleFactsOf(wxWindow& window) {
  AccessibleFacts facts;
  GtkWidget* widget = window.GetHandle();
  if (widget == nullptr) return facts;
  AtkObject* accessible = gtk_widget_get_accessible(widget);
  if (accessible == nullptr) return facts;
  facts.role = atk_role_get_name(atk_object_get_role(accessible));
  if (const gchar* name = atk_object_get_name(accessible)) facts.name = name;
  // This call hands over a reference, released below; the accessible object itself is borrowed
  // from the widget and is not released.
  AtkRelationSet* relations = atk_object_ref_relation_set(accessible);
  if (relations != nullptr) {
    if (AtkRelation* labelled =
            atk_relation_set_get_relation_by_type(relations, ATK_RELATION_LABELLED_BY)) {
      GPtrArray* targets = atk_relation_get_target(labelled);
      for (guint i = 0; i < targets->len; ++i) {
        const gchar* name = atk_object_get_name(ATK_OBJECT(g_ptr_array_index(targets, i)));
        // A label without a name is kept as "", so there is one entry for each target.
        facts.labelled_by.emplace_back(name != nullptr ? name : "");
      }
    }
    g_object_unref(relations);
  }
  return facts;
}

}  // namespace kestrin::testing
