#pragma once

#include <wx/gauge.h>
#include <wx/stattext.h>

// The line at the foot of the main dialog that shows a long job at work: a
// moving bar and how many rows are done. Hidden unless a job runs.
class JobProgress {
 public:
  // Creates the bar and the text, hidden, in `area` of `parent`.
  void Create(wxWindow* parent, const wxRect& area);
  // Shows `text` and moves the bar on one step.
  void Show(const wxString& text);
  void Hide();
  bool IsShown() const { return m_text != nullptr && m_text->IsShown(); }
  wxString Text() const { return m_text != nullptr ? m_text->GetLabel() : wxString(); }

 private:
  wxGauge* m_gauge = nullptr;
  wxStaticText* m_text = nullptr;
};
