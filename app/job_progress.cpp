#include "app/job_progress.h"

#include <algorithm>

void JobProgress::Create(wxWindow* parent, const wxRect& area) {
  const int bar_width = area.width / 3;
  m_gauge = new wxGauge(parent, wxID_ANY, 100, area.GetPosition(), wxSize(bar_width, -1),
                        wxGA_HORIZONTAL | wxGA_SMOOTH);
  // The theme decides the bar's height: centre it on the text's line.
  const int bar_height = std::min(m_gauge->GetBestSize().y, area.height);
  m_gauge->SetSize(area.x, area.y + (area.height - bar_height) / 2, bar_width, bar_height);
  m_text = new wxStaticText(parent, wxID_ANY, wxEmptyString,
                            area.GetPosition() + wxPoint(bar_width + area.height, 0),
                            wxSize(area.width - bar_width - area.height, area.height),
                            wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END);
  m_text->SetForegroundColour(*wxBLACK);
  m_text->SetBackgroundColour(*wxWHITE);
  Hide();
}

void JobProgress::Show(const wxString& text) {
  if (m_text == nullptr) return;
  if (m_text->GetLabel() != text) m_text->SetLabel(text);
  m_gauge->Pulse();
  m_gauge->Show();
  m_text->Show();
}

void JobProgress::Hide() {
  if (m_text == nullptr) return;
  m_gauge->Hide();
  m_text->Hide();
  m_text->SetLabel(wxEmptyString);
}
