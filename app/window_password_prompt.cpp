/*
 * Lets a job's thread put a password question to the window and sleep until it is answered. Ask
 * queues Show on the interface thread and waits; Show asks without holding the mutex, then stores
 * the answer and wakes the waiter. Ask must not run on the interface thread, which would wait for
 * a call only it can run. Close wakes the waiter as cancelled, and later questions are refused at
 * once.
 */
#include "app/window_password_prompt.h"

#include <wx/window.h>

#include "app/message_box_sink.h"
#include "app/password_dialog.h"
#include "ui/hidden_tooltips.h"

WindowPasswordPrompt::WindowPasswordPrompt(wxWindow& window, AskFn ask)
    : m_window(window), m_ask(std::move(ask)) {
  if (!m_ask) {
    m_ask = [this](const wxString& path, bool wrong_before) {
      return ShowDialog(path, wrong_before);
    };
  }
}

std::variant<kestrin::Password, kestrin::Failure> WindowPasswordPrompt::Ask(const std::string& path,
                                                                            bool wrong_before) {
  std::unique_lock lock(m_mutex);
  const kestrin::Failure cancelled = kestrin::Cancellation();
  if (m_closed) return cancelled;
  // The number ties a queued call to its question: once question 2 is asked, a call still queued
  // for question 1 finds another number in Show and does nothing.
  const std::uint64_t question = ++m_question;
  m_has_answer = false;
  m_answer.reset();
  // Queueing a call is safe from any thread; the call is dropped with the
  // window if it goes first.
  m_window.CallAfter([this, question, shown_path = FromJobText(path), wrong_before] {
    Show(question, shown_path, wrong_before);
  });
  // Waiting releases the mutex, which Show and Close need to set what is tested here.
  m_answered.wait(lock, [this] { return m_closed || m_has_answer; });
  // An answer without a password means that the user cancelled.
  if (m_closed || !m_answer) return cancelled;
  kestrin::Password password = std::move(*m_answer);
  m_answer.reset();
  return password;
}

void WindowPasswordPrompt::Show(std::uint64_t question, const wxString& path, bool wrong_before) {
  {
    std::lock_guard lock(m_mutex);
    if (m_closed || question != m_question) return;
  }
  m_showing = true;
  std::optional<kestrin::Password> answer = m_ask(path, wrong_before);
  m_showing = false;
  std::lock_guard lock(m_mutex);
  if (m_closed || question != m_question) return;  // the answer is wiped unused
  m_answer = std::move(answer);
  m_has_answer = true;
  m_answered.notify_all();
}

std::optional<kestrin::Password> WindowPasswordPrompt::ShowDialog(const wxString& path,
                                                                  bool wrong_before) {
  // No tooltip of the window's stays over the question (Run's, pressed).
  const HiddenToolTips hidden(m_window);
  PasswordDialog dialog(&m_window, path, wrong_before);
  m_shown = &dialog;
  const int closed_with = dialog.ShowModal();
  m_shown = nullptr;
  // Taken before the result is looked at, so the box is emptied after Cancel too.
  kestrin::Password password = dialog.TakePassword();
  if (closed_with != wxID_OK || password.empty()) return std::nullopt;
  return password;
}

void WindowPasswordPrompt::Close() {
  {
    std::lock_guard lock(m_mutex);
    m_closed = true;
    m_answered.notify_all();
  }
  // ShowModal then returns in ShowDialog, and Show drops the answer because m_closed is already
  // set.
  if (m_shown != nullptr && m_shown->IsModal()) m_shown->EndModal(wxID_CANCEL);
}
