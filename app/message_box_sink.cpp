/*
 * Turns a job's messages into modal boxes described by wxMessageBox flags, and their closing
 * buttons into answers. The public methods first store the labels and paths the box needs in
 * members, then call Show, which adds the pending warnings and calls m_show. By default that is
 * ShowBox, which builds the buttons from the flags and those members, so the order matters. The
 * calls block until the box closes; DismissQuestion can end an open question from a handler that
 * runs meanwhile.
 */
#include "app/message_box_sink.h"

#include <vector>

#include "app/MessageDlg.h"
#include "app/box_texts.h"
#include "app/kestrin_templates.h"
#include "app/open_folder.h"
#include "app/wrap_text.h"
#include "ui/hidden_tooltips.h"

MessageBoxSink::MessageBoxSink(wxWindow* parent, MessageBoxFn show, OpenFolderFn open_folder,
                               OpenFileFn open_file)
    : m_parent(parent),
      m_show(std::move(show)),
      m_openFolder(std::move(open_folder)),
      m_openFile(std::move(open_file)) {
  if (!m_show) {
    m_show = [this](const wxString& text, const wxString& title, long style,
                    wxWindow* parent_window) { return ShowBox(text, title, style, parent_window); };
  }
  if (!m_openFolder) {
    m_openFolder = [this](const wxString& folder, const wxString& select) {
      OpenFolder(m_parent, folder, select);
    };
  }
  if (!m_openFile) {
    m_openFile = [this](const wxString& file) { OpenFile(m_parent, file); };
  }
}

// The style's buttons as the box shows them: "Open folder" and the open-file
// button do their job and leave the box open; the answers close it.
int MessageBoxSink::ShowBox(const wxString& text, const wxString& title, long style,
                            wxWindow* parent) {
  std::vector<CMessageDlg::Button> buttons;
  if ((style & wxHELP) != 0) {
    buttons.push_back(
        {kOpenFolderButton, "Open &folder", [this] { m_openFolder(m_folder, m_file); }});
  }
  if ((style & wxAPPLY) != 0) {
    buttons.push_back({kOpenFileButton, m_openFileLabel, [this] { m_openFile(m_file); }});
  }
  // Escape declines where the box offers a choice: No for a question, Cancel for the other-folder
  // box. With OK as the only answer it gives that.
  int escape = wxID_OK;
  if ((style & wxYES_NO) != 0) {
    // The safe answer is the default one, last.
    buttons.push_back({wxID_YES, m_yes});
    buttons.push_back({wxID_NO, m_no});
    escape = wxID_NO;
  } else if ((style & wxCANCEL) != 0) {
    // What mends it is the default; Escape cancels.
    buttons.push_back({wxID_CANCEL, "Cancel"});
    buttons.push_back({wxID_OK, m_yes});
    escape = wxID_CANCEL;
  } else {
    buttons.push_back({wxID_OK, "&OK"});
  }
  CMessageDlg box(parent, text, title, style, buttons, escape);
  const bool question = (style & wxYES_NO) != 0;
  // Kept only for a yes/no box, so DismissQuestion leaves a message or an error standing. It is
  // reset once ShowModal returns, before the box goes out of scope.
  if (question) m_question = &box;
  const int answer = box.ShowModal();
  if (question) m_question = nullptr;
  return answer;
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

void MessageBoxSink::Ready(std::string_view text, std::string_view folder, std::string_view file,
                           const wxString& open_file_label) {
  m_folder = FromJobText(folder);
  m_file = FromJobText(file);
  m_openFileLabel = open_file_label;
  // A test's box answers once; the real one did it with the box open.
  const int answer = Show(WrapText(FromJobText(text), kMessageWidth), kReadyStyle);
  if (answer == kOpenFolderButton) m_openFolder(m_folder, m_file);
  if (answer == kOpenFileButton) m_openFile(m_file);
}

void MessageBoxSink::Cancelled() {
  Show(WrapText(FromJobText(kestrin::kJobCancelled), kMessageWidth), kCancelledStyle);
}

bool MessageBoxSink::Ask(std::string_view question, const wxString& yes, const wxString& no) {
  m_yes = yes;
  m_no = no;
  return Show(WrapText(FromJobText(question), kMessageWidth), kQuestionStyle) == wxID_YES;
}

bool MessageBoxSink::OfferOtherFolder(std::string_view text) {
  m_yes = wxString::FromUTF8(kChooseOtherFolder);
  // kOtherFolderStyle has no wxYES_NO, so ShowBox takes its Cancel branch and puts the m_yes label
  // on the OK button: the answer to go on is wxID_OK here, not wxID_YES.
  return Show(WrapText(FromJobText(text), kMessageWidth), kOtherFolderStyle) == wxID_OK;
}

void MessageBoxSink::DismissQuestion() {
  // IsModal covers the moments when m_question is set but its modal loop is not running. Ending it
  // with wxID_NO makes the waiting Ask return false.
  if (m_question != nullptr && m_question->IsModal()) m_question->EndModal(wxID_NO);
}

int MessageBoxSink::Show(const wxString& text, long style) {
  const wxString shown = text + m_warnings;
  // Each warning was stored with a blank line before it, so it simply follows the text. Clearing
  // here keeps it out of the box after this one.
  m_warnings.clear();
  if (m_parent == nullptr) return m_show(shown, ApplicationTitle(), style, m_parent);
  // The pointer rests where the box opens: no tooltip of the window's over it.
  const HiddenToolTips hidden(*m_parent);
  return m_show(shown, ApplicationTitle(), style, m_parent);
}

wxString ApplicationTitle() { return wxString::FromUTF8(MainDialogTemplate().caption); }

wxString FromJobText(std::string_view text) {
  wxString converted = wxString::FromUTF8(text.data(), text.size());
  // FromUTF8 gives an empty string for invalid input, so an empty result from text that was not
  // empty means it was not UTF-8. Latin-1 has a character for each byte: the bytes 63 61 66 E9
  // fail as UTF-8 and become "café".
  if (converted.empty() && !text.empty())
    converted = wxString(text.data(), wxConvISO8859_1, text.size());
  return converted;
}
