#pragma once

#include <string_view>

namespace kestrin {

// The texts the jobs show the user.
inline constexpr std::string_view kSelectFileFirst = "Select a file first";
inline constexpr std::string_view kNotAListFile = "Neither a txt or xls or xlsx file.";
inline constexpr std::string_view kFileIsReady = "File is ready.";
inline constexpr std::string_view kNoResultCode =
    "No line of this file carries a result code: is it the service's results file?";

// Where a job's messages go: the dialog shows them in message boxes, the
// command line prints them, tests record them.
class MessageSink {
 public:
  virtual ~MessageSink() = default;
  // One of the jobs' own texts above.
  virtual void Message(std::string_view text) = 0;
  // A failure that ended the job; nothing was written.
  virtual void Error(std::string_view text) = 0;
  // Something the user should check although the job went on; said before
  // the job's last message, which it qualifies ("File is ready.").
  virtual void Warning(std::string_view text) = 0;
};

}  // namespace kestrin
