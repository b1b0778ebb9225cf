// A message's selectable text on Windows: a read-only edit box without a
// frame, on the dialog's background, as Windows' own programs show text to
// copy; it scrolls when the text is larger than the room it has.
#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/textctrl.h>

#include <algorithm>

#include "ui/selectable_text.h"

wxWindow* CreateSelectableText(wxWindow* parent, const wxString& text, const wxSize& most) {
  // The lines are broken already; the box wraps a line only where it is
  // narrower than the line, and never scrolls across.
  auto* box = new wxTextCtrl(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                             wxTE_MULTILINE | wxTE_READONLY | wxTE_NO_VSCROLL | wxBORDER_NONE);
  box->SetBackgroundColour(parent->GetBackgroundColour());
  // The control turns each "\n" into the edit box's own line end.
  box->ChangeValue(text);
  wxClientDC dc(box);
  dc.SetFont(box->GetFont());
  // The text's size in the box's font, and the box's own margins around it.
  const wxSize needed = box->GetSizeFromTextSize(dc.GetMultiLineTextExtent(text));
  if (needed.y > most.y) box->SetWindowStyleFlag(box->GetWindowStyleFlag() & ~wxTE_NO_VSCROLL);
  const int bar = needed.y > most.y ? wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, box) : 0;
  box->SetMinSize(wxSize(std::min(needed.x + bar, most.x), std::min(needed.y, most.y)));
  return box;
}

bool IsSelectableText(const wxWindow& window) {
  const auto* box = dynamic_cast<const wxTextCtrl*>(&window);
  return box != nullptr && !box->IsEditable();
}
