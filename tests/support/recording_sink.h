#pragma once

#include <string>
#include <vector>

#include "common/message_sink.h"

namespace kestrin::testing {

// Keeps every message and error in order, for assertions: errors and
// refusals as kestrin-cli says them (refusals among the messages), and each
// failure's parts as the job gave them.
class RecordingSink : public MessageSink {
 public:
  void Message(std::string_view text) override;
  void Error(const Failure& failure) override;
  void Refusal(const Failure& refusal) override;
  void Warning(std::string_view text) override;

  std::vector<std::string> messages;
  std::vector<std::string> errors;
  std::vector<std::string> warnings;
  std::vector<Failure> failures;  // errors and refusals
};

}  // namespace kestrin::testing
