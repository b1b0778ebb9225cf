#pragma once

#include <memory>
#include <string>
#include <variant>

#include "results/workbook_writer.h"

namespace kestrin {

// The module holding the results workbook writer (libxlsxwriter and the code
// that drives it), which kestrin-cli loads the first time it converts results.
inline constexpr char kXlsxWriterModuleFile[] = "libkestrin_xlsx_writer.so";
inline constexpr char kXlsxWriterEntry[] = "kestrin_xlsx_writer_module";
// Raised whenever the table or WorkbookWriter changes shape.
inline constexpr int kXlsxWriterInterface = 1;

struct XlsxWriterModule {
  std::variant<std::unique_ptr<WorkbookWriter>, Failure> (*start)(
      const std::string& file, const std::string& reported_path, const std::string& scratch_folder);
};

}  // namespace kestrin
