#include "ui/message_box_sink.h"

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/stdpaths.h>

MessageBoxSink::MessageBoxSink(wxWindow* parent, MessageBoxFn show)
    : m_parent(parent), m_show(std::move(show)) {
  if (!m_show) {
    m_show = [](const wxString& text, const wxString& title, long style, wxWindow* parent_window) {
      return wxMessageBox(text, title, style, parent_window);
    };
  }
}

void MessageBoxSink::Message(std::string_view text) { Show(text); }

void MessageBoxSink::Error(std::string_view text) { Show(text); }

void MessageBoxSink::Show(std::string_view text) {
  m_show(FromJobText(text), ApplicationTitle(), kStyle, m_parent);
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
