#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "prepare/payee_rows.h"
#include "prepare/preparation_summary.h"
#include "prepare/report.h"
#include "prepare/today.h"

namespace kestrin {

inline constexpr std::string_view kReportFileName = "Potential Errors.txt";
inline constexpr std::string_view kUploadFileName = "Ready for TIN Match.txt";

// The service takes at most this many rows in one upload file; more rows go
// into several files of this many each, in list order.
inline constexpr std::size_t kMaxUploadRows = 100'000;

// How many upload files `rows` rows take: one, also for no rows.
std::size_t UploadFileCount(std::size_t rows);

// The name of upload file `part` (from 1) of `parts`: "Ready for TIN
// Match.txt" when there is one, "Ready for TIN Match (2 of 3).txt" when there
// are several.
std::string UploadFileName(std::size_t part, std::size_t parts);

// Whether a file name is one an upload file of some run has: the single one,
// or "Ready for TIN Match (k of n).txt".
bool IsUploadFileName(std::string_view name);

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
