// A message's selectable text on Windows: a read-only edit box without a
// frame, on the dialog's background, as Windows' own programs show text to
// copy; it scrolls when the text is larger than the room it has.
#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/textctrl.h>

#include <algorithm>

#include "ui/selectable_text.h"

wxWindow* CreateSelectableText(wxWindow* parent, const wxString& text, const wxSize& most) {
  wxClientDC dc(parent);
  dc.SetFont(parent->GetFont());
  wxSize needed = dc.GetMultiLineTextExtent(text);
  // The edit box's own margins.
  needed += wxSize(2 * parent->GetCharWidth(), parent->GetCharHeight() / 2);
  const bool scrolls = needed.y > most.y;
  long style = wxTE_MULTILINE | wxTE_READONLY | wxTE_DONTWRAP | wxBORDER_NONE;
  if (!scrolls) style |= wxTE_NO_VSCROLL;
  // The control turns each "\n" into the edit box's own line end.
  auto* box = new wxTextCtrl(parent, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, style);
  box->SetBackgroundColour(parent->GetBackgroundColour());
  const int bar = scrolls ? wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, box) : 0;
  box->SetMinSize(wxSize(std::min(needed.x + bar, most.x), std::min(needed.y, most.y)));
  return box;
}

bool IsSelectableText(const wxWindow& window) {
  const auto* box = dynamic_cast<const wxTextCtrl*>(&window);
  return box != nullptr && !box->IsEditable();
}
