#include "app/window_password_prompt.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/textctrl.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "app/password_dialog.h"
#include "dialog_test_support.h"

namespace {

using Answer = std::variant<kestrin::Password, kestrin::Failure>;

// A job on a worker thread asking for a password, as the preparation run does.
class AskingJob {
 public:
  AskingJob(WindowPasswordPrompt& prompt, bool wrong_before)
      : m_thread([this, &prompt, wrong_before] {
          m_answer = prompt.Ask("/lists/payees.xlsx", wrong_before);
          m_done = true;
        }) {}
  ~AskingJob() {
    if (m_thread.joinable()) m_thread.join();
  }
  // Lets the interface run until the job has its answer.
  Answer& Wait() {
    WaitWhile([this] { return !m_done; });
    m_thread.join();
    return m_answer;
  }
  bool Done() const { return m_done; }

 private:
  Answer m_answer = kestrin::Failure{"(not answered)"};
  std::atomic<bool> m_done{false};
  std::thread m_thread;
};

std::string Told(const Answer& answer) {
  if (const auto* password = std::get_if<kestrin::Password>(&answer))
    return "password " + std::string(password->text());
  const kestrin::Failure& failure = std::get<kestrin::Failure>(answer);
  return failure.cancelled ? "(cancelled)" : failure.reason;
}

TEST(window_password_prompt, asks_on_the_interface_thread_while_the_job_waits) {
  wxDialog window(nullptr, wxID_ANY, "Kestrin");
  struct Question {
    std::thread::id thread;
    std::string path;
    bool wrong_before;
  };
  std::vector<Question> questions;
  WindowPasswordPrompt prompt(window, [&](const wxString& path, bool wrong_before) {
    questions.push_back({std::this_thread::get_id(), path.utf8_string(), wrong_before});
    return std::optional<kestrin::Password>(kestrin::Password("s3cret"));
  });
  AskingJob job(prompt, true);
  EXPECT_EQ(Told(job.Wait()), "password s3cret");
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0].thread, std::this_thread::get_id());
  EXPECT_EQ(questions[0].path, "/lists/payees.xlsx");
  EXPECT_TRUE(questions[0].wrong_before);
}

// Cancel in the dialog stops the job, as the job's own Cancel button does.
TEST(window_password_prompt, cancel_cancels_the_job) {
  wxDialog window(nullptr, wxID_ANY, "Kestrin");
  WindowPasswordPrompt prompt(
      window, [](const wxString&, bool) { return std::optional<kestrin::Password>(); });
  AskingJob job(prompt, false);
  EXPECT_EQ(Told(job.Wait()), "(cancelled)");
}

// A window that is closing must not leave a job waiting for an answer that
// will never come: the job would keep the program from ending.
TEST(window_password_prompt, closing_releases_a_waiting_job_and_asks_nothing_more) {
  wxDialog window(nullptr, wxID_ANY, "Kestrin");
  int shown = 0;
  WindowPasswordPrompt prompt(window, [&](const wxString&, bool) {
    ++shown;
    return std::optional<kestrin::Password>(kestrin::Password("s3cret"));
  });
  Answer answer = kestrin::Failure{"(not answered)"};
  std::atomic<bool> done{false};
  FlushEvents();
  std::thread job([&] {
    answer = prompt.Ask("/lists/payees.xlsx", false);
    done = true;
  });
  // The question is queued once the job waits; the window closes first.
  while (!wxTheApp->HasPendingEvents()) std::this_thread::yield();
  prompt.Close();
  job.join();
  EXPECT_TRUE(done);
  EXPECT_EQ(Told(answer), "(cancelled)");
  FlushEvents();
  EXPECT_EQ(shown, 0);
  AskingJob later(prompt, false);
  EXPECT_EQ(Told(later.Wait()), "(cancelled)");
  EXPECT_EQ(shown, 0);
}

TEST(window_password_prompt, closing_cancels_the_dialog_on_the_screen) {
  wxDialog window(nullptr, wxID_ANY, "Kestrin");
  WindowPasswordPrompt prompt(window);
  std::unique_ptr<AskingJob> job;
  bool was_password_dialog = false;
  const bool opened = WhenModalOpens(
      [&] {
        job = std::make_unique<AskingJob>(prompt, false);
        WaitWhile([&] { return !job->Done(); });
      },
      [&](wxDialog& dialog) {
        auto* password = dynamic_cast<PasswordDialog*>(&dialog);
        was_password_dialog = password != nullptr;
        if (password != nullptr) password->PasswordBox().SetValue("half typed");
        prompt.Close();
      });
  EXPECT_TRUE(opened);
  EXPECT_TRUE(was_password_dialog);
  EXPECT_EQ(Told(job->Wait()), "(cancelled)");
}

}  // namespace
