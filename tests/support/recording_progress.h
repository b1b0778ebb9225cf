#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/message_sink.h"

namespace kestrin::testing {

// Keeps what a job says of its progress, in order: "rows N", "read D of T",
// "writing WHAT", "finishing". It asks the job to stop once it has heard
// `stop_after` reports (0: never), or as soon as the job says it is writing
// when `stop_when_writing` is set.
class RecordingProgress : public ProgressSink {
 public:
  void RowsDone(std::size_t rows) override;
  void InputRead(std::uint64_t done, std::uint64_t total) override;
  void Writing(std::string_view what) override;
  void Finishing() override;
  bool CancelRequested() override;

  // The reports of one kind ("read", "writing", ...), in order.
  std::vector<std::string> Of(std::string_view kind) const;

  std::vector<std::string> events;
  std::size_t stop_after = 0;
  bool stop_when_writing = false;
  bool stopping = false;
  std::uint64_t read_done = 0;  // the last "read" report
  std::uint64_t read_total = 0;
};

}  // namespace kestrin::testing
