#pragma once

#include <wx/msgdlg.h>
#include <wx/string.h>

#include <functional>
#include <string>
#include <string_view>

#include "common/message_sink.h"

class wxWindow;
class CMessageDlg;

// Shows one message box and waits for it to close; the arguments are those
// of wxMessageBox. Returns the button that closed it: for a test's boxes
// also kOpenFolderButton or kOpenFileButton, which the real box does
// without closing (the sink then does it as if pressed before closing).
using MessageBoxFn =
    std::function<int(const wxString& text, const wxString& title, long style, wxWindow* parent)>;

// Opens a folder in the desktop's file manager, with `select` (a file in
// it) selected where the desktop can, or says why it cannot.
using OpenFolderFn = std::function<void(const wxString& folder, const wxString& select)>;
// Opens a file in the desktop's program for it, or says why it cannot.
using OpenFileFn = std::function<void(const wxString& file)>;

// The buttons of the box after a job that did something, beside OK.
inline constexpr int kOpenFolderButton = wxID_HELP;
inline constexpr int kOpenFileButton = wxID_APPLY;

// The application's message boxes (CMessageDlg), titled "Kestrin" like its
// window, their text wrapped to a readable width, selectable and copyable.
// A plain message ("Select a file first") carries the warning sign, a
// failure the error sign, "File is ready." the information sign with what
// was done beneath it and the buttons "Open folder" and "Open report" (or
// "Open workbook"), which leave it open, and a cancelled job the
// information sign. While a box shows, no tooltip of the window does.
class MessageBoxSink {
 public:
  // `show` is a CMessageDlg and `open_folder` and `open_file` the desktop's
  // (OpenFolder, OpenFile) unless a test gives others.
  explicit MessageBoxSink(wxWindow* parent, MessageBoxFn show = {}, OpenFolderFn open_folder = {},
                          OpenFileFn open_file = {});
  // The default boxes refer to the sink itself.
  MessageBoxSink(const MessageBoxSink&) = delete;
  MessageBoxSink& operator=(const MessageBoxSink&) = delete;

  // A box with the warning sign, and one with the error sign.
  void Message(std::string_view text);
  void Error(std::string_view text);
  // "File is ready." (`text`, ReadyText), offering to open `folder` (`file`
  // selected) and `file`, whose button says `open_file_label`.
  void Ready(std::string_view text, std::string_view folder, std::string_view file,
             const wxString& open_file_label);
  // kJobCancelled: the job stopped as asked and wrote nothing.
  void Cancelled();
  // Asks `question` with a button for each answer; true for `yes`.
  bool Ask(std::string_view question, const wxString& yes, const wxString& no);
  // A failure that writing elsewhere would mend, with "Choose another
  // folder…" beside Cancel; true when the user chose that.
  bool OfferOtherFolder(std::string_view text);
  // Ends the question on the screen, if any, as if answered no: what it
  // asked about is over.
  void DismissQuestion();
  // Kept and shown beneath the text of the next box.
  void Warning(std::string_view text);

  static constexpr long kMessageStyle = wxOK | wxICON_WARNING;
  static constexpr long kErrorStyle = wxOK | wxICON_ERROR;
  static constexpr long kReadyStyle = wxOK | wxHELP | wxAPPLY | wxICON_INFORMATION;
  static constexpr long kCancelledStyle = wxOK | wxICON_INFORMATION;
  static constexpr long kQuestionStyle = wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION;
  static constexpr long kOtherFolderStyle = wxOK | wxCANCEL | wxICON_ERROR;

 private:
  int Show(const wxString& text, long style);
  int ShowBox(const wxString& text, const wxString& title, long style, wxWindow* parent);

  wxWindow* m_parent;
  MessageBoxFn m_show;
  OpenFolderFn m_openFolder;
  OpenFileFn m_openFile;
  wxString m_warnings;
  // For the next box: the labels of a question's two buttons or of the
  // other-folder box's, and what its open buttons open.
  wxString m_yes;
  wxString m_no;
  wxString m_folder;
  wxString m_file;
  wxString m_openFileLabel;
  CMessageDlg* m_question = nullptr;  // the question on the screen
};

// The title of the window and of its message boxes.
wxString ApplicationTitle();

// A job's narrow text as a wxString: UTF-8, or byte for byte when it is not
// (a path may hold any bytes).
wxString FromJobText(std::string_view text);
