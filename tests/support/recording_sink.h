#pragma once

#include <string>
#include <vector>

#include "common/message_sink.h"

namespace kestrin::testing {

// Keeps every message and error in order, for assertions.
class RecordingSink : public MessageSink {
 public:
  void Message(std::string_view text) override;
  void Error(std::string_view text) override;
  void Warning(std::string_view text) override;

  std::vector<std::string> messages;
  std::vector<std::string> errors;
  std::vector<std::string> warnings;
};

}  // namespace kestrin::testing
