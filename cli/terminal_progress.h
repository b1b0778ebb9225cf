#pragma once

#include <cstdio>
#include <string>

#include "common/message_sink.h"
#include "common/text/text.h"

namespace kestrin {

// A line on a terminal that counts the rows a long job has done, rewritten in
// place ("converting: 1,200,000 lines") and wiped when the job ends, so the
// job's own messages print on a clean line.
class TerminalProgress : public ProgressSink {
 public:
  // `what` names the job and `unit` its rows: "converting", "lines".
  TerminalProgress(std::string what, std::string unit, std::FILE* out);
  ~TerminalProgress() override;

  void RowsDone(std::size_t rows) override;
  // Wipes the line, if one was written.
  void Finish();

 private:
  std::string m_what;
  std::string m_unit;
  std::FILE* m_out;
  bool m_shown = false;
};

}  // namespace kestrin
