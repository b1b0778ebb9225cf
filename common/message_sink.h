#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/failure.h"

namespace kestrin {

// The texts the jobs show the user. Users and their instructions quote them
// word for word, so they stay as they are, grammar included.
inline constexpr std::string_view kSelectFileFirst = "Select a file first";
inline constexpr std::string_view kFileIsReady = "File is ready.";
// What a job that the user stopped says instead.
inline constexpr std::string_view kJobCancelled =
    "Cancelled. Nothing was written; the files of earlier runs are as they were.";

// Where a job's messages go: the dialog shows them in message boxes, the
// command line prints them, tests record them.
class MessageSink {
 public:
  virtual ~MessageSink() = default;
  // One of the jobs' own texts above.
  virtual void Message(std::string_view text) = 0;
  // A failure that ended the job; nothing was written.
  virtual void Error(const Failure& failure) = 0;
  // The job's answer when the file is not one it takes or none of it can be
  // written (NotAList, NothingToUpload): nothing was written, as after a
  // failure, but the file, not the job, is at fault. Said as a message.
  virtual void Refusal(const Failure& refusal) { Message(Sentence(refusal)); }
  // Something the user should check although the job went on; said before
  // the job's last message, which it qualifies ("File is ready.").
  virtual void Warning(std::string_view text) = 0;
};

// Says why a job ended without its outputs: a failure as an error, a
// cancellation as kJobCancelled.
inline void SayFailure(MessageSink& messages, const Failure& failure) {
  if (failure.cancelled) {
    messages.Message(kJobCancelled);
  } else {
    messages.Error(failure);
  }
}

// How far a long job has got, and whether it should go on. The jobs call it
// every kProgressEvery rows and between their steps, from the thread they run
// on, so a window or a terminal can show how far they are and a window can
// stop them.
class ProgressSink {
 public:
  virtual ~ProgressSink() = default;
  // `rows` rows (or lines) are done so far.
  virtual void RowsDone(std::size_t rows) = 0;
  // `done` of the input's `total` are read: bytes of a text file, or whatever
  // a workbook's reader counts (its compressed parts, its records). Only the
  // share done / total means anything to the listener.
  virtual void InputRead(std::uint64_t /*done*/, std::uint64_t /*total*/) {}
  // The input is read; the job now writes `what` ("the workbook"), a step
  // that gives no measure of its own.
  virtual void Writing(std::string_view /*what*/) {}
  // The job puts its files in place now: from here on it no longer stops,
  // whatever CancelRequested says, and ends with its files written.
  virtual void Finishing() {}
  // Whether the user asked the job to stop. Once it says so, the job writes
  // nothing more, leaves every earlier output as it was and says
  // kJobCancelled; a job already putting its files in place finishes.
  virtual bool CancelRequested() { return false; }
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
