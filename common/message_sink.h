#pragma once

#include <string_view>

namespace kestrin {

// The texts the jobs show the user, exactly as the product words them.
inline constexpr std::string_view kSelectFileFirst = "Select a file first";
inline constexpr std::string_view kNotAListFile = "Neither a txt, csv, xls, xlsx or ods file.";
inline constexpr std::string_view kFileIsReady = "File is ready.";

// Where a job's messages go: the dialog shows them in message boxes, the
// command line prints them, tests record them.
class MessageSink {
 public:
  virtual ~MessageSink() = default;
  // One of the product's own texts above.
  virtual void Message(std::string_view text) = 0;
  // A failure that ended the job; nothing was written.
  virtual void Error(std::string_view text) = 0;
};

}  // namespace kestrin
