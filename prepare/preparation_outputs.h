#pragma once

#include <string_view>

#include "prepare/report.h"

namespace kestrin {

// Where the report and the upload files go as they are composed: pending
// files in a run, memory in tests and fuzz targets.
class PreparationOutputs {
 public:
  virtual ~PreparationOutputs() = default;
  // "Potential Errors.txt", written from its first line on.
  virtual Report& report() = 0;
  // Starts the upload file named `name`, once the passes are done; the one
  // started before it is complete.
  virtual Report& StartUpload(std::string_view name) = 0;
};

}  // namespace kestrin
