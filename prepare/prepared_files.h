#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "prepare/payee_rows.h"
#include "prepare/preparation_outputs.h"
#include "prepare/preparation_summary.h"
#include "prepare/report.h"
#include "prepare/today.h"

namespace kestrin {

// Told, after a pass of kPasses has queued rows for removal and before they
// go, which pass it was and which rows (positions in `rows` as that pass saw
// them).
using RemovalWatcher =
    std::function<void(std::size_t pass, const PayeeRows& rows, const RowQueue& removals)>;

// Runs the passes of kPasses in order, each under its heading in `report`,
// each pass's removals applied before the next, and counts in `summary` what
// each removed and warned about.
void RunPasses(PayeeRows& rows, Report& report, PreparationSummary& summary,
               const RemovalWatcher& watcher = {});

// Runs the passes of kPasses in order over the loaded rows, each pass's
// removals applied before the next, and composes the report and the upload
// files into `outputs`; a write that fails is kept by its Report, for the
// caller to find when it finishes them. The report's header block names the
// list and says how it was read (`read_notes`, DescribeColumns); its closing
// records `list_sha256`, the SHA-256 of the list's bytes. Returns what was
// done: the rows read, removed, kept with warnings and written, and the upload
// files by name.
PreparationSummary PrepareFiles(PayeeRows rows, std::string_view list_path,
                                std::string_view list_sha256, const CalendarDate& today,
                                PreparationOutputs& outputs,
                                const std::vector<std::string>& read_notes = {});

}  // namespace kestrin
