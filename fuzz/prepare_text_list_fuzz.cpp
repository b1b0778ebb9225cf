// Any bytes as a text payee list: load, run the passes, build every file in
// memory, and check that nothing is lost, every row is named by its own line
// and the upload files are sound.
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "common/text/utf8.h"
#include "prepare/outputs_in_memory.h"
#include "prepare/prepared_files.h"
#include "prepare/text_list.h"
#include "upload_invariants.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kestrin;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  PayeeRows rows;
  const TextListReading reading = LoadTextList(bytes, rows);
  const std::size_t rows_read = rows.size();
  if (rows_read != reading.rows) fuzz::Violated("rows counted", "");
  if (reading.shaped_rows > reading.rows) fuzz::Violated("shaped rows counted", "");
  // What is no list is refused before anything is composed.
  if (NotAListReason(reading)) return 0;
  std::set<std::size_t> lines;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (!lines.insert(rows.line(i)).second) fuzz::Violated("two rows of one line", "");
  }

  OutputsInMemory files;
  const PreparationSummary summary =
      PrepareFiles(std::move(rows), "/lists/payees.txt", fuzz::kListSha256, {2024, 3, 7}, files);
  const std::string& report = files.report_bytes();
  const std::size_t written = fuzz::CheckUploadFiles(files.uploads(), report);
  if (written != summary.rows_written) fuzz::Violated("rows written", "");

  std::size_t removed = 0;
  for (const std::size_t count : summary.removed_by_pass) removed += count;
  if (rows_read != written + removed) fuzz::Violated("a row neither written nor removed", "");
  fuzz::CheckRemovalsAreNamed(report, summary.removed_by_pass, summary.warned_by_pass);
  fuzz::CheckLineNumbers(report, lines);

  if (report.size() < 2 || !report.ends_with("\r\n")) fuzz::Violated("report end", "");
  // Lines in Windows-1252 are read as such: the report is UTF-8 whatever came in.
  if (!IsValidUtf8(report)) fuzz::Violated("report not UTF-8", "");
  return 0;
}
