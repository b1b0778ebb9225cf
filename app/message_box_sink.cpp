/*
 * Turns a job's narrow text into wrapped message boxes, shown through one replaceable function. A
 * warning opens no box: it waits in m_warnings until Show() appends it to the next one. Ask()
 * calls the box function directly, so waiting warnings stay for a later message.
 */
#include "app/message_box_sink.h"

#include <wx/msgdlg.h>
// After wx/msgdlg.h, which it builds on.
#include <wx/generic/msgdlgg.h>

#include "app/kestrin_templates.h"
#include "app/open_folder.h"
#include "app/wrap_text.h"
#include "common/path_parts.h"

MessageBoxSink::MessageBoxSink(wxWindow* parent, MessageBoxFn show, OpenFolderFn open_folder)
    : m_parent(parent), m_show(std::move(show)), m_openFolder(std::move(open_folder)) {
  if (!m_show) {
    // The toolkit's own message dialog shows no icon on GTK 3; wx's generic
    // one draws the icon the box is meant to carry.
    m_show = [this](const wxString& text, const wxString& title, long style,
                    wxWindow* parent_window) {
      wxGenericMessageDialog box(parent_window, text, title, style | wxCENTRE);
      if ((style & wxHELP) != 0) box.SetHelpLabel("&Open folder");
      if ((style & wxYES_NO) != 0) box.SetYesNoLabels(m_yes, m_no);
      return box.ShowModal();
    };
  }
  if (!m_openFolder) {
    m_openFolder = [this](const wxString& folder) { OpenFolder(m_parent, folder); };
  }
}

void MessageBoxSink::Message(std::string_view text) {
  Show(WrapText(FromJobText(text), kMessageWidth), kMessageStyle);
}

void MessageBoxSink::Error(std::string_view text) {
  Show(WrapText(FromJobText(text), kMessageWidth), kErrorStyle);
}

void MessageBoxSink::Warning(std::string_view text) {
  m_warnings += "\n\n" + WrapText(FromJobText(text), kMessageWidth);
}

void MessageBoxSink::Ready(std::string_view details, std::string_view folder) {
  wxString text = FromJobText(kestrin::kFileIsReady);
  if (!details.empty()) text += "\n\n" + WrapText(FromJobText(details), kMessageWidth);
  // The folder is opened after the box has closed, and only for the Help button; any other way out
  // leaves it at that.
  if (Show(text, kReadyStyle) == wxID_HELP) m_openFolder(FromJobText(kestrin::FolderPath(folder)));
}

void MessageBoxSink::Cancelled() {
  Show(WrapText(FromJobText(kestrin::kJobCancelled), kMessageWidth), kCancelledStyle);
}

bool MessageBoxSink::Ask(std::string_view question, const wxString& yes, const wxString& no) {
  // The default box reads both labels when it runs, so they must be set before m_show is called.
  m_yes = yes;
  m_no = no;
  // Anything but Yes, closing the box included, counts as no.
  return m_show(WrapText(FromJobText(question), kMessageWidth), ApplicationTitle(), kQuestionStyle,
                m_parent) == wxID_YES;
}

int MessageBoxSink::Show(const wxString& text, long style) {
  const wxString shown = text + m_warnings;
  // Cleared before the box opens, because a modal box keeps handling events: another one shown
  // meanwhile would repeat these warnings.
  m_warnings.clear();
  return m_show(shown, ApplicationTitle(), style, m_parent);
}

wxString ApplicationTitle() { return wxString::FromUTF8(MainDialogTemplate().caption); }

wxString FromJobText(std::string_view text) {
  wxString converted = wxString::FromUTF8(text.data(), text.size());
  // FromUTF8 gives an empty string for invalid input, so empty from non-empty text means it was
  // not UTF-8. ISO 8859-1 then maps each byte to one character: a lone 0xE9 becomes U+00E9.
  if (converted.empty() && !text.empty())
    converted = wxString(text.data(), wxConvISO8859_1, text.size());
  return converted;
}
