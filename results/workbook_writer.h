#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "common/failure.h"
#include "results/result_codes.h"

namespace kestrin {

// The results workbook as the conversion fills it: one row per results line,
// then the summary, then the file. The writer behind it is ResultsWorkbook
// (libxlsxwriter).
class WorkbookWriter {
 public:
  WorkbookWriter() = default;
  WorkbookWriter(const WorkbookWriter&) = delete;
  WorkbookWriter& operator=(const WorkbookWriter&) = delete;
  virtual ~WorkbookWriter() = default;

  // Writes the next row: the type text in A when there is one, the TIN and
  // the name in B and C as text cells (also when empty), and the description
  // of `result_code` (0 to 8; any other value writes nothing) in D.
  virtual std::optional<Failure> AddRow(std::string_view type_text, std::string_view tin,
                                        std::string_view name, int result_code) = 0;

  // Adds the summary sheet of `counts` and writes the workbook file.
  virtual std::optional<Failure> Close(const ResultCounts& counts) = 0;

 protected:
  WorkbookWriter(WorkbookWriter&&) = default;
};

// Starts a workbook that Close() writes to `file`; failures name
// `reported_path`. The writer's temporary files go in `scratch_folder`.
std::variant<std::unique_ptr<WorkbookWriter>, Failure> StartWorkbookWriter(
    const std::string& file, const std::string& reported_path, const std::string& scratch_folder);

}  // namespace kestrin
