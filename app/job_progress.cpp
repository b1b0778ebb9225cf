#include "app/job_progress.h"

#include <algorithm>
#include <cstdint>

#include "common/text/text.h"

namespace {

constexpr int kBarRange = 1000;
const wxString kEllipsis = wxString::FromUTF8("\u2026");

}  // namespace

// Nothing is hidden while idle: the text is empty and the bar does not
// exist. (A hidden window in a scrolled one upsets GTK when it scrolls.)
void JobProgress::Create(wxStaticText& text, const wxRect& bar_area) {
  m_text = &text;
  m_barArea = bar_area;
}

void JobProgress::Show(const wxString& text, int permille) {
  if (m_text == nullptr) return;
  if (m_text->GetLabel() != text) m_text->SetLabel(text);
  if (m_gauge == nullptr) {
    const wxRect& area = m_barArea;
    m_gauge = new wxGauge(m_text->GetParent(), wxID_ANY, kBarRange, area.GetPosition(),
                          wxSize(area.width, -1), wxGA_HORIZONTAL | wxGA_SMOOTH);
    // The theme decides the bar's height: centre it on the text's line.
    const int bar_height = std::min(m_gauge->GetBestSize().y, area.height);
    m_gauge->SetSize(area.x, area.y + (area.height - bar_height) / 2, area.width, bar_height);
  }
  m_permille = permille;
  if (permille >= 0) {
    m_gauge->SetValue(std::clamp(permille, 0, kBarRange));
  } else {
    m_gauge->Pulse();
  }
}

void JobProgress::Hide() {
  if (m_text == nullptr) return;
  m_text->SetLabel(wxEmptyString);
  if (m_gauge != nullptr) m_gauge->Destroy();
  m_gauge = nullptr;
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
  // Past the point where it could stop, Cancel changes nothing: say so.
  if (state.cancelling && state.finishing)
    return "Finishing" + kEllipsis + " too late to cancel: the files are being put in place";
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
