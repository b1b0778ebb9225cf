#pragma once

#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "common/message_sink.h"
#include "common/password_prompt.h"

// What a job running off the interface thread says, kept until it ends: its
// messages in order, the details of what it did, and the rows done so far
// (the only part read while it runs).
class JobSink : public kestrin::MessageSink, public kestrin::ProgressSink {
 public:
  struct Said {
    bool error;
    std::string text;
  };

  void Message(std::string_view text) override { m_said.push_back({false, std::string(text)}); }
  void Error(std::string_view text) override { m_said.push_back({true, std::string(text)}); }
  void Warning(std::string_view text) override { m_warnings.emplace_back(text); }
  void RowsDone(std::size_t rows) override { m_rows.store(rows, std::memory_order_relaxed); }

  // Who answers when the job needs a workbook's password; no one unless set.
  void SetPasswords(kestrin::PasswordPrompt* passwords) { m_passwords = passwords; }
  kestrin::PasswordPrompt* Passwords() const { return m_passwords; }

  // Lines shown beneath "File is ready.", and the folder the files went to.
  void SetDetails(std::string details, std::string folder) {
    m_details = std::move(details);
    m_folder = std::move(folder);
  }

  std::size_t Rows() const { return m_rows.load(std::memory_order_relaxed); }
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
  kestrin::PasswordPrompt* m_passwords = nullptr;
};
