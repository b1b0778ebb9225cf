#pragma once

#include <string>
#include <variant>

#include "common/failure.h"
#include "common/system/file_system.h"

namespace kestrin {

// What a first reading of a results file finds, before anything is written.
struct ResultsScan {
  bool accounts = false;  // some line carries an account number
};

// Reads the results file at `path` through once. Says why, naming the file,
// when it cannot be read, is not a text file (a workbook, a zip, other
// binary) or not one of its lines carries a result code 0 to 8 in its last
// field: the service's results file always does, and anything else (the
// upload file picked by mistake, say) would give a workbook of empty results.
std::variant<ResultsScan, Failure> ScanResultsFile(const std::string& path,
                                                   const FileSystem& fs = RealFileSystem());

}  // namespace kestrin
