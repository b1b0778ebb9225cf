#pragma once

#include <wx/string.h>

#include <functional>
#include <string>
#include <string_view>

#include "common/message_sink.h"

class wxWindow;

// Shows one message box and waits for it to close; the arguments are those
// of wxMessageBox.
using MessageBoxFn =
    std::function<int(const wxString& text, const wxString& title, long style, wxWindow* parent)>;

// The application's message box: the text, an OK button and the warning icon,
// titled with the executable's name. Both the product's texts and the
// failures of the jobs reach the user this way.
class MessageBoxSink : public kestrin::MessageSink {
 public:
  // `show` is wxMessageBox unless a test gives another.
  explicit MessageBoxSink(wxWindow* parent, MessageBoxFn show = {});

  void Message(std::string_view text) override;
  void Error(std::string_view text) override;
  // Kept and shown below the text of the next box.
  void Warning(std::string_view text) override;

  static constexpr long kStyle = wxOK | wxICON_WARNING;

 private:
  void Show(std::string_view text);

  wxWindow* m_parent;
  std::string m_warnings;
  MessageBoxFn m_show;
};

// The executable's file name without its extension.
wxString ApplicationTitle();

// A job's narrow text as a wxString: UTF-8, or byte for byte when it is not
// (a path may hold any bytes).
wxString FromJobText(std::string_view text);
