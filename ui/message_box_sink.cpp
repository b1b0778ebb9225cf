#include "ui/message_box_sink.h"

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
// After wx/msgdlg.h, which it builds on.
#include <wx/generic/msgdlgg.h>
#include <wx/stdpaths.h>

MessageBoxSink::MessageBoxSink(wxWindow* parent, MessageBoxFn show)
    : m_parent(parent), m_show(std::move(show)) {
  if (!m_show) {
    // The toolkit's own message dialog shows no icon on GTK 3; wx's generic
    // one draws the warning sign the box is meant to carry.
    m_show = [](const wxString& text, const wxString& title, long style, wxWindow* parent_window) {
      wxGenericMessageDialog box(parent_window, text, title, style | wxCENTRE);
      return box.ShowModal();
    };
  }
}

void MessageBoxSink::Message(std::string_view text) { Show(text); }

void MessageBoxSink::Error(std::string_view text) { Show(text); }

void MessageBoxSink::Warning(std::string_view text) {
  m_warnings += "\n\n";
  m_warnings += text;
}

void MessageBoxSink::Show(std::string_view text) {
  std::string shown(text);
  shown += m_warnings;
  m_warnings.clear();
  m_show(FromJobText(shown), ApplicationTitle(), kStyle, m_parent);
}

wxString ApplicationTitle() {
  const wxString executable = wxStandardPaths::Get().GetExecutablePath();
  if (!executable.empty()) return wxFileName(executable).GetName();
  return wxTheApp != nullptr ? wxTheApp->GetAppName() : wxString("kestrin");
}

wxString FromJobText(std::string_view text) {
  wxString converted = wxString::FromUTF8(text.data(), text.size());
  if (converted.empty() && !text.empty())
    converted = wxString(text.data(), wxConvISO8859_1, text.size());
  return converted;
}
