// Any bytes as a payee list named .xls or .txt, read the way a run reads it
// (from memory, as the file it would be):
// told apart by content (workbook, web page, text list, table of text) and
// loaded; every row read is then accounted for by the passes, each named by
// its own line.
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <variant>

#include "common/input/input_file.h"
#include "common/text/utf8.h"
#include "prepare/list_file.h"
#include "prepare/outputs_in_memory.h"
#include "prepare/prepared_files.h"
#include "upload_invariants.h"

namespace {

void ReadAs(std::string_view bytes, const std::string& name, const kestrin::ListKind& named) {
  using namespace kestrin;
  const std::string path = "/fuzz/" + name;
  auto loaded = LoadList(*InputFile::InMemory(path, bytes), name, named);
  if (auto* failure = std::get_if<Failure>(&loaded)) {
    if (Sentence(*failure).find(path) == std::string::npos)
      fuzz::Violated("a failure not naming the file", Sentence(*failure));
    return;
  }
  LoadedList& list = std::get<LoadedList>(loaded);
  if (!list.read_as.empty() && !list.read_as.ends_with(" named " + name)) {
    fuzz::Violated("read as without the name", list.read_as);
  }
  std::set<std::size_t> lines;
  for (std::size_t i = 0; i < list.rows.size(); ++i) {
    if (!lines.insert(list.rows.line(i)).second) fuzz::Violated("two rows of one line", "");
    // Nothing above a table's first payee row (its header, its title) is a row.
    if (list.columns && list.rows.line(i) <= list.columns->first_payee_row()) {
      fuzz::Violated("a row above the payees read", "");
    }
  }
  const std::size_t rows_read = list.rows.size();
  OutputsInMemory files;
  const PreparationSummary summary =
      PrepareFiles(std::move(list.rows), path, fuzz::kListSha256, {2024, 3, 7}, files);
  const std::string& report = files.report_bytes();
  const std::size_t written = fuzz::CheckUploadFiles(files.uploads(), report);
  if (written != summary.rows_written) fuzz::Violated("rows written", "");
  std::size_t removed = 0;
  for (const std::size_t count : summary.removed_by_pass) removed += count;
  if (written + removed != rows_read) fuzz::Violated("a row lost", "");
  fuzz::CheckRemovalsAreNamed(report, summary.removed_by_pass, summary.warned_by_pass);
  fuzz::CheckLineNumbers(report, lines);
  if (!IsValidUtf8(report)) fuzz::Violated("report not UTF-8", "");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  ReadAs(bytes, "payees.xls", *kestrin::FindListKind("xls"));
  ReadAs(bytes, "payees.txt", *kestrin::FindListKind("txt"));
  return 0;
}
