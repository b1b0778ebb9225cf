#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <utility>

#include "prepare/preparation_outputs.h"
#include "prepare/report.h"

namespace kestrin {

// The outputs composed in memory.
class OutputsInMemory final : public PreparationOutputs {
 public:
  Report& report() override { return report_; }
  Report& StartUpload(std::string_view name) override;

  const std::string& report_bytes() const { return report_.bytes(); }
  // The upload files in the order they were started: name and bytes.
  const std::deque<std::pair<std::string, Report>>& uploads() const { return uploads_; }

 private:
  Report report_;
  std::deque<std::pair<std::string, Report>> uploads_;  // a deque keeps each Report in place
};

}  // namespace kestrin
