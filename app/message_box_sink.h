#pragma once

#include <wx/string.h>

#include <functional>
#include <string>
#include <string_view>

#include "common/message_sink.h"

class wxWindow;

// Shows one message box and waits for it to close; the arguments are those
// of wxMessageBox. Returns the button that closed it (wxID_HELP: "Open
// folder").
using MessageBoxFn =
    std::function<int(const wxString& text, const wxString& title, long style, wxWindow* parent)>;

// Opens a folder in the desktop's file manager, or says why it cannot.
using OpenFolderFn = std::function<void(const wxString& folder)>;

// The application's message boxes, titled "Kestrin" like its window, their
// text wrapped to a readable width. A plain message ("Select a file first")
// carries the warning icon, a failure the error icon, "File is ready." the
// information icon with what was done beneath it and an "Open folder"
// button, and a cancelled job the information icon.
class MessageBoxSink : public kestrin::MessageSink {
 public:
  // `show` is a wx message dialog and `open_folder` the desktop's default
  // handler unless a test gives others.
  explicit MessageBoxSink(wxWindow* parent, MessageBoxFn show = {}, OpenFolderFn open_folder = {});
  // The default boxes refer to the sink itself.
  MessageBoxSink(const MessageBoxSink&) = delete;
  MessageBoxSink& operator=(const MessageBoxSink&) = delete;

  void Message(std::string_view text) override;
  void Error(std::string_view text) override;
  // "File is ready." with `details` beneath it, offering to open `folder`.
  void Ready(std::string_view details, std::string_view folder);
  // kJobCancelled: the job stopped as asked and wrote nothing.
  void Cancelled();
  // Asks `question` with a button for each answer; true for `yes`.
  bool Ask(std::string_view question, const wxString& yes, const wxString& no);
  // Kept and shown beneath the text of the next box.
  void Warning(std::string_view text) override;

  static constexpr long kMessageStyle = wxOK | wxICON_WARNING;
  static constexpr long kErrorStyle = wxOK | wxICON_ERROR;
  static constexpr long kReadyStyle = wxOK | wxHELP | wxICON_INFORMATION;
  static constexpr long kCancelledStyle = wxOK | wxICON_INFORMATION;
  static constexpr long kQuestionStyle = wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION;

 private:
  int Show(const wxString& text, long style);

  wxWindow* m_parent;
  MessageBoxFn m_show;
  OpenFolderFn m_openFolder;
  wxString m_warnings;
  // The labels of the next question's two buttons.
  wxString m_yes;
  wxString m_no;
};

// The title of the window and of its message boxes.
wxString ApplicationTitle();

// A job's narrow text as a wxString: UTF-8, or byte for byte when it is not
// (a path may hold any bytes).
wxString FromJobText(std::string_view text);
