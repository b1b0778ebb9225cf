#pragma once

#include <wx/string.h>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>

#include "common/secrets/password_prompt.h"

class PasswordDialog;
class wxWindow;

// The desktop's answer to a job that needs a workbook's password: the job
// asks on its worker thread, the password dialog is shown on the interface
// thread (queued to `window`), and the job waits for it. Cancel in the
// dialog cancels the job (Cancellation()): it writes nothing. Closing the
// prompt (the window is closing) answers every question so at once,
// including one waiting or on the screen, so no job is left waiting on a
// window that is going.
class WindowPasswordPrompt : public kestrin::PasswordPrompt {
 public:
  // Shows the question on the interface thread and gives the password, or
  // nothing when the user cancels. A real PasswordDialog unless a test gives
  // its own.
  using AskFn =
      std::function<std::optional<kestrin::Password>(const wxString& path, bool wrong_before)>;

  explicit WindowPasswordPrompt(wxWindow& window, AskFn ask = {});

  // On the worker thread: waits for the user's answer.
  std::variant<kestrin::Password, kestrin::Failure> Ask(const std::string& path,
                                                        bool wrong_before) override;

  // On the interface thread: from now on every question is answered as
  // cancelled without being shown; one waiting is released and a dialog on
  // the screen is cancelled.
  void Close();

  // On the interface thread: whether a question is on the screen.
  bool IsAsking() const { return m_showing; }

 private:
  void Show(std::uint64_t question, const wxString& path, bool wrong_before);
  std::optional<kestrin::Password> ShowDialog(const wxString& path, bool wrong_before);

  wxWindow& m_window;
  AskFn m_ask;
  PasswordDialog* m_shown = nullptr;  // interface thread only
  bool m_showing = false;             // interface thread only

  std::mutex m_mutex;
  std::condition_variable m_answered;
  bool m_closed = false;
  std::uint64_t m_question = 0;  // the one being asked
  bool m_has_answer = false;
  std::optional<kestrin::Password> m_answer;
};
