/*
 * Routes a job's texts to stdout or stderr as the options ask, wiping the progress line first and
 * remembering the last text that tells of a problem.
 */
#include "cli/command_sink.h"

#include <cstdio>

namespace kestrin {

void PrintLine(const CommandOptions& options, const std::string& line) {
  if (options.quiet || options.json) return;
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

void CommandSink::Message(std::string_view text) {
  if (progress_ != nullptr) progress_->Finish();
  // The ready text takes this branch even with --quiet or --json, where PrintLine drops it.
  // Falling through to Say would put it on stderr and record a success as the problem.
  if (text == kFileIsReady || !(options_->quiet || options_->json)) {
    if (text != kFileIsReady) problem_ = std::string(text);
    PrintLine(*options_, std::string(text));
    return;
  }
  // Without stdout, a text that says why nothing was written is a failure
  // the user must still see.
  Say(text);
}

void CommandSink::Error(const Failure& failure) {
  if (progress_ != nullptr) progress_->Finish();
  Say(Sentence(failure));
}

void CommandSink::Say(std::string_view text) {
  problem_ = std::string(text);
  std::fputs("kestrin-cli: ", stderr);
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fputc('\n', stderr);
}

void CommandSink::Warning(std::string_view text) {
  if (progress_ != nullptr) progress_->Finish();
  std::fputs("kestrin-cli: warning: ", stderr);
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fputc('\n', stderr);
}

}  // namespace kestrin
