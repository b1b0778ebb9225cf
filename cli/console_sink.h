#pragma once

#include <cstdio>
#include <string_view>

#include "common/message_sink.h"
#include "cli/terminal_progress.h"

namespace kestrin {

// Prints the jobs' messages: the texts of common/message_sink.h on stdout,
// failures and warnings on stderr. A progress line on the terminal is wiped
// first, so no text lands after it.
class ConsoleSink : public MessageSink {
 public:
  explicit ConsoleSink(TerminalProgress* progress = nullptr) : m_progress(progress) {}

  void Message(std::string_view text) override {
    if (m_progress != nullptr) m_progress->Finish();
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  }
  void Error(std::string_view text) override {
    if (m_progress != nullptr) m_progress->Finish();
    std::fputs("kestrin-cli: ", stderr);
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
  }
  void Warning(std::string_view text) override {
    if (m_progress != nullptr) m_progress->Finish();
    std::fputs("kestrin-cli: warning: ", stderr);
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
  }

 private:
  TerminalProgress* m_progress;
};

}  // namespace kestrin
