// Any bytes as a text payee list: load, run the passes, build both files in
// memory, and check that nothing is lost and the upload file is sound.
#include <cstdint>
#include <string>
#include <string_view>

#include "common/utf8.h"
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

  OutputsInMemory files;
  const PreparationSummary summary =
      PrepareFiles(std::move(rows), reading, "/lists/payees.txt", {2024, 3, 7}, files);
  if (files.uploads().size() != 1) fuzz::Violated("one upload file", "");
  const std::size_t written = fuzz::CheckUploadFile(files.uploads().front().second.bytes());
  if (written != summary.rows_written) fuzz::Violated("rows written", "");

  std::size_t removed = 0;
  for (const std::size_t count : summary.removed_by_pass) removed += count;
  if (rows_read != written + removed) fuzz::Violated("a row neither written nor removed", "");
  const std::string& report = files.report_bytes();
  fuzz::CheckRemovalsAreNamed(report, summary.removed_by_pass, summary.warned_by_pass);

  const std::string total = "\r\nTotal rows: " + std::to_string(written) + "\r\n";
  if (report.find(total) == std::string::npos) fuzz::Violated("total rows line", "");
  if (report.size() < 2 || !report.ends_with("\r\n")) fuzz::Violated("report end", "");
  // Lines in Windows-1252 are read as such: the report is UTF-8 whatever came in.
  if (!IsValidUtf8(report)) fuzz::Violated("report not UTF-8", "");
  return 0;
}
