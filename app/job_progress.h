#pragma once

#include <wx/gauge.h>
#include <wx/stattext.h>

#include "app/job_sink.h"

// The line at the foot of the main dialog that shows a long job at work: a
// bar and what the job is doing. Empty unless a job runs.
class JobProgress {
 public:
  // Shows the job's words in `text` and its bar in `bar_area` of the same
  // window.
  void Create(wxStaticText& text, const wxRect& bar_area);
  // Shows `text`, with the bar at `permille` thousandths, or moving on one
  // step when that is -1 (no measure).
  void Show(const wxString& text, int permille = -1);
  void Hide();
  bool IsShown() const { return m_text != nullptr && !m_text->GetLabel().empty(); }
  wxString Text() const { return m_text != nullptr ? m_text->GetLabel() : wxString(); }
  // The bar's position in thousandths, or -1 while it moves without a measure.
  int Permille() const { return m_permille; }

 private:
  wxRect m_barArea;
  wxGauge* m_gauge = nullptr;  // while shown
  wxStaticText* m_text = nullptr;
  int m_permille = -1;
};

// The thousandths of its input a job has read; -1 when there is no measure:
// before its reader gives one, while it writes and while it stops.
int ReadPermille(const JobState& state);

// What the line says of a job: `doing` ("Converting") and how far it is,
// counting its rows in `unit` ("lines"): "Converting… 37% read, 370,000
// lines", then "Writing the workbook… 1,000,000 lines"; "Cancelling…" once
// the user asked it to stop, or "Finishing… too late to cancel: …" when it
// was already putting its files in place.
wxString DescribeJob(const wxString& doing, const wxString& unit, const JobState& state);
