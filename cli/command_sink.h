#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cli/command_options.h"
#include "common/message_sink.h"

namespace kestrin {

// Passes a job's messages on as the options ask: the product's texts on
// stdout, failures on stderr prefixed with the program's name. With --quiet
// or --json, the texts that say why nothing was written go to stderr too. Keeps the text that says
// why the job did not finish, for the JSON record.
class CommandSink : public MessageSink {
 public:
  explicit CommandSink(const CommandOptions& options) : options_(&options) {}

  void Message(std::string_view text) override;
  void Error(std::string_view text) override;

  // The last text other than "File is ready.", if any.
  const std::optional<std::string>& problem() const { return problem_; }

 private:
  const CommandOptions* options_;
  std::optional<std::string> problem_;
};

// Prints `line` and a line end on stdout unless --quiet or --json.
void PrintLine(const CommandOptions& options, const std::string& line);

}  // namespace kestrin
