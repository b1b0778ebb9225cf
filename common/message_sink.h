#pragma once

#include <cstddef>
#include <string_view>

namespace kestrin {

// The texts the jobs show the user. Users and their instructions quote them
// word for word, so they stay as they are, grammar included.
inline constexpr std::string_view kSelectFileFirst = "Select a file first";
inline constexpr std::string_view kNotAListFile = "Neither a txt, csv, xls, xlsx or ods file.";
inline constexpr std::string_view kFileIsReady = "File is ready.";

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

// How far a long job has got. The jobs call it every few thousand rows from
// the thread they run on, so a window or a terminal can show the count.
class ProgressSink {
 public:
  virtual ~ProgressSink() = default;
  // `rows` rows (or lines) are done so far.
  virtual void RowsDone(std::size_t rows) = 0;
};

// Rows done are reported once per this many, so the hot loops stay cheap.
inline constexpr std::size_t kProgressEvery = 4096;

// Hears nothing: for callers that show no progress.
inline ProgressSink& NoProgress() {
  class Silent final : public ProgressSink {
   public:
    void RowsDone(std::size_t) override {}
  };
  static Silent silent;
  return silent;
}

}  // namespace kestrin
