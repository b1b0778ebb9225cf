#include "app/job_progress.h"

#include <algorithm>
#include <cstdint>

#include "common/text.h"

namespace {

constexpr int kBarRange = 1000;
const wxString kEllipsis = wxString::FromUTF8("\u2026");

}  // namespace

void JobProgress::Create(wxWindow* parent, const wxRect& area) {
  const int bar_width = area.width / 3;
  m_gauge = new wxGauge(parent, wxID_ANY, kBarRange, area.GetPosition(), wxSize(bar_width, -1),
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

void JobProgress::Show(const wxString& text, int permille) {
  if (m_text == nullptr) return;
  if (m_text->GetLabel() != text) m_text->SetLabel(text);
  m_permille = permille;
  if (permille >= 0) {
    m_gauge->SetValue(std::clamp(permille, 0, kBarRange));
  } else {
    m_gauge->Pulse();
  }
  m_gauge->Show();
  m_text->Show();
}

void JobProgress::Hide() {
  if (m_text == nullptr) return;
  m_gauge->Hide();
  m_text->Hide();
  m_text->SetLabel(wxEmptyString);
  m_permille = -1;
}

int ReadPermille(const JobState& state) {
  if (state.cancelling || !state.writing.empty() || state.total == 0) return -1;
  const std::uint64_t read = std::min(state.read, state.total);
  // Exact while read * 1000 fits; past that (files of petabytes) the total's
  // thousandth is measure enough.
  constexpr std::uint64_t kExactUpTo = UINT64_MAX / 1000;
  if (state.total <= kExactUpTo) return static_cast<int>(read * 1000 / state.total);
  return static_cast<int>(read / (state.total / 1000));
}

wxString DescribeJob(const wxString& doing, const wxString& unit, const JobState& state) {
  if (state.cancelling) return "Cancelling" + kEllipsis;
  const wxString rows = wxString::FromUTF8(kestrin::GroupedCount(state.rows)) + " " + unit;
  if (!state.writing.empty()) {
    wxString text = "Writing " + wxString::FromUTF8(state.writing) + kEllipsis;
    return state.rows > 0 ? text + " " + rows : text;
  }
  wxString text = doing + kEllipsis;
  const int permille = ReadPermille(state);
  if (permille >= 0) text += wxString::Format(" %d%% read", permille / 10);
  if (state.rows > 0) text += (permille >= 0 ? ", " : " ") + rows;
  return text;
}
