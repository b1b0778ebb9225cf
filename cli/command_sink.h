#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cli/command_options.h"
#include "cli/terminal_progress.h"
#include "common/message_sink.h"

namespace kestrin {

// Passes a job's messages on as the options ask: the jobs' texts on stdout,
// failures and warnings on stderr prefixed with the program's name. With
// --quiet or --json, the texts that say why nothing was written go to stderr
// too. A progress line on the terminal is wiped first, so no text lands after
// it. Keeps the text that says why the job did not finish, for the JSON record.
class CommandSink : public MessageSink {
 public:
  explicit CommandSink(const CommandOptions& options, TerminalProgress* progress = nullptr)
      : options_(&options), progress_(progress) {}

  void Message(std::string_view text) override;
  void Error(const Failure& failure) override;
  void Warning(std::string_view text) override;

  // The last text other than "File is ready.", if any.
  const std::optional<std::string>& problem() const { return problem_; }

 private:
  // Prints `text` on stderr after the program's name, as the problem.
  void Say(std::string_view text);

  const CommandOptions* options_;
  TerminalProgress* progress_;
  std::optional<std::string> problem_;
};

// Prints `line` and a line end on stdout unless --quiet or --json.
void PrintLine(const CommandOptions& options, const std::string& line);

}  // namespace kestrin
