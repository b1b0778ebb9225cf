// A message's selectable text with GTK: a label GTK lets the user select, in
// a window that scrolls when the text is larger than the room it has.
#include <gtk/gtk.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

#include "ui/selectable_text.h"

namespace {

wxStaticText* LabelIn(const wxWindow& window) {
  if (auto* label = dynamic_cast<wxStaticText*>(const_cast<wxWindow*>(&window))) return label;
  for (wxWindow* child : window.GetChildren())
    if (auto* label = dynamic_cast<wxStaticText*>(child)) return label;
  return nullptr;
}

}  // namespace

wxWindow* CreateSelectableText(wxWindow* parent, const wxString& text, const wxSize& most) {
  auto* scroller = new wxScrolledWindow(parent, wxID_ANY);
  auto* label = new wxStaticText(scroller, wxID_ANY, wxEmptyString);
  // The text as it stands: no "&" marks a mnemonic, nothing is wrapped again.
  label->SetLabelText(text);
  if (GtkWidget* widget = label->GetHandle(); widget != nullptr && GTK_IS_LABEL(widget))
    gtk_label_set_selectable(GTK_LABEL(widget), TRUE);
  auto* fill = new wxBoxSizer(wxVERTICAL);
  fill->Add(label);
  scroller->SetSizer(fill);
  const wxSize needed = label->GetBestSize();
  scroller->SetScrollRate(0, scroller->GetCharHeight());
  scroller->SetVirtualSize(needed);
  const bool scrolls = needed.y > most.y;
  const int bar = scrolls ? wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, scroller) : 0;
  scroller->SetMinSize(wxSize(std::min(needed.x + bar, most.x), std::min(needed.y, most.y)));
  return scroller;
}

bool IsSelectableText(const wxWindow& window) {
  const wxStaticText* label = LabelIn(window);
  if (label == nullptr) return false;
  GtkWidget* widget = label->GetHandle();
  return widget != nullptr && GTK_IS_LABEL(widget) && gtk_label_get_selectable(GTK_LABEL(widget));
}
