#pragma once

#include <cstdio>
#include <string_view>

#include "common/message_sink.h"

namespace kestrin {

// Prints the jobs' messages: their texts on stdout, failures and
// warnings on stderr.
class ConsoleSink : public MessageSink {
 public:
  void Message(std::string_view text) override {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  }
  void Error(std::string_view text) override {
    std::fputs("kestrin-cli: ", stderr);
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
  }
  void Warning(std::string_view text) override {
    std::fputs("kestrin-cli: warning: ", stderr);
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
  }
};

}  // namespace kestrin
