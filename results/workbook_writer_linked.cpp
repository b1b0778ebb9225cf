/*
 * Passes the request for a writer straight to ResultsWorkbook, linked into the same binary,
 * without loading a module.
 */
#include "results/results_workbook.h"
#include "results/workbook_writer.h"

namespace kestrin {

std::variant<std::unique_ptr<WorkbookWriter>, Failure> StartWorkbookWriter(
    const std::string& file, const std::string& reported_path, const std::string& scratch_folder) {
  return ResultsWorkbook::Start(file, reported_path, scratch_folder);
}

}  // namespace kestrin
