/*
 * Turns each report into a line of text in `events`, which both the stop rule and Of then read.
 */
#include "support/recording_progress.h"

namespace kestrin::testing {

void RecordingProgress::RowsDone(std::size_t rows) {
  events.push_back("rows " + std::to_string(rows));
}

void RecordingProgress::InputRead(std::uint64_t done, std::uint64_t total) {
  events.push_back("read " + std::to_string(done) + " of " + std::to_string(total));
  read_done = done;
  read_total = total;
}

void RecordingProgress::Writing(std::string_view what) {
  events.push_back("writing " + std::string(what));
  if (stop_when_writing) stopping = true;
}

void RecordingProgress::Finishing() { events.push_back("finishing"); }

bool RecordingProgress::CancelRequested() {
  // Reports of every kind count towards stop_after, and the answer changes only when the job asks.
  // Once set, `stopping` is not cleared here, so later questions get the same answer.
  if (stop_after > 0 && events.size() >= stop_after) stopping = true;
  return stopping;
}

std::vector<std::string> RecordingProgress::Of(std::string_view kind) const {
  std::vector<std::string> found;
  for (const std::string& event : events) {
    if (event.starts_with(kind)) found.push_back(event);
  }
  return found;
}

}  // namespace kestrin::testing
