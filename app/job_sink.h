#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "common/message_sink.h"
#include "common/secrets/password_prompt.h"

// How far a running job has got, as the window reads it.
struct JobState {
  std::size_t rows = 0;      // rows (or lines) done
  std::uint64_t read = 0;    // bytes of the input read
  std::uint64_t total = 0;   // the input's size; 0 while no share is known
  std::string writing = {};  // what it writes ("the workbook"), once reading is done
  bool cancelling = false;   // the user asked it to stop
  bool finishing = false;    // it puts its files in place and no longer stops
};

// What a job running off the interface thread says, kept until it ends: its
// messages in order, the details of what it did, and how far it has got (the
// only part read while it runs). The window asks it to stop through it.
class JobSink : public kestrin::MessageSink,
                public kestrin::ProgressSink,
                public kestrin::PasswordPrompt {
 public:
  // A text of the job's own ("File is ready."), or a failure or refusal in
  // its parts, for the window to tell in its words.
  struct Said {
    bool error;
    std::string text;
    std::optional<kestrin::Failure> failure = std::nullopt;
  };

  void Message(std::string_view text) override { m_said.push_back({false, std::string(text)}); }
  void Error(const kestrin::Failure& failure) override { m_said.push_back({true, {}, failure}); }
  void Refusal(const kestrin::Failure& refusal) override { m_said.push_back({false, {}, refusal}); }
  void Warning(std::string_view text) override { m_warnings.emplace_back(text); }

  void RowsDone(std::size_t rows) override { m_rows.store(rows, std::memory_order_relaxed); }
  void InputRead(std::uint64_t done, std::uint64_t total) override;
  void Writing(std::string_view what) override;
  void Finishing() override { m_finishing.store(true, std::memory_order_relaxed); }
  bool CancelRequested() override { return m_cancel.load(std::memory_order_relaxed); }

  // Asks the job to stop; it does so at its next step (any thread).
  void RequestCancel() { m_cancel.store(true, std::memory_order_relaxed); }

  // Who answers when the job needs a workbook's password; no one unless set.
  // The job asks through the sink, which asks nobody once the job is told to
  // stop: a job cancelled before it came to the password is not held up by a
  // question whose answer it no longer needs.
  void SetPasswords(kestrin::PasswordPrompt* passwords) { m_passwords = passwords; }
  kestrin::PasswordPrompt* Passwords() { return m_passwords != nullptr ? this : nullptr; }
  std::variant<kestrin::Password, kestrin::Failure> Ask(const std::string& path,
                                                        bool wrong_before) override;

  // Where the job writes its outputs instead of beside its file (a folder the
  // user chose); none: beside it.
  void SetOutputFolder(std::optional<std::string> folder) { m_outputFolder = std::move(folder); }
  const std::optional<std::string>& OutputFolder() const { return m_outputFolder; }

  // Lines shown beneath "File is ready.", and the folder the files went to.
  void SetDetails(std::string details, std::string folder) {
    m_details = std::move(details);
    m_folder = std::move(folder);
  }

  std::size_t Rows() const { return m_rows.load(std::memory_order_relaxed); }
  // How far the job has got, while it runs.
  JobState State() const;
  const std::vector<Said>& Messages() const { return m_said; }
  // Shown beneath the job's last box.
  const std::vector<std::string>& Warnings() const { return m_warnings; }
  const std::string& Details() const { return m_details; }
  const std::string& Folder() const { return m_folder; }

 private:
  std::vector<Said> m_said;
  std::vector<std::string> m_warnings;
  std::string m_details;
  std::string m_folder;
  std::atomic<std::size_t> m_rows{0};
  std::atomic<bool> m_cancel{false};
  std::atomic<bool> m_finishing{false};
  std::optional<std::string> m_outputFolder;
  // The share read and the writing step change together.
  mutable std::mutex m_progress;
  std::uint64_t m_read = 0;
  std::uint64_t m_total = 0;
  std::string m_writing;
  kestrin::PasswordPrompt* m_passwords = nullptr;
};
