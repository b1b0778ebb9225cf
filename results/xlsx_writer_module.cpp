/*
 * Exports a table holding the function that starts a results workbook, handed out only if the
 * caller's interface number matches.
 */
#include "results/xlsx_writer_module.h"

#include "results/results_workbook.h"

namespace {

const kestrin::XlsxWriterModule kTable{&kestrin::ResultsWorkbook::Start};

}  // namespace

// The module's one export (see common/runtime_module.h).
extern "C" __attribute__((visibility("default"))) const void* kestrin_xlsx_writer_module(
    int interface_version) {
  return interface_version == kestrin::kXlsxWriterInterface ? &kTable : nullptr;
}
