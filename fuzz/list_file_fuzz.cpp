// Any bytes as a payee list named .xls or .txt, read the way a run reads it:
// told apart by content (workbook, web page, text list, table of text) and
// loaded; every row read is then accounted for by the passes.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <variant>

#include "common/utf8.h"
#include "prepare/list_file.h"
#include "prepare/prepared_files.h"
#include "upload_invariants.h"

namespace {

void ReadAs(const std::uint8_t* data, std::size_t size, const std::string& folder,
            const std::string& name, const kestrin::ListKind& named) {
  using namespace kestrin;
  const std::string path = folder + "/" + name;
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  auto loaded = LoadListFile(path, name, named);
  if (auto* failure = std::get_if<Failure>(&loaded)) {
    if (failure->message.find(path) == std::string::npos)
      fuzz::Violated("a failure not naming the file", failure->message);
    return;
  }
  LoadedList& list = std::get<LoadedList>(loaded);
  if (!list.read_as.empty() && !list.read_as.ends_with(" named " + name)) {
    fuzz::Violated("read as without the name", list.read_as);
  }
  const std::size_t rows_read = list.rows.size();
  const PreparedFiles files = PrepareFiles(std::move(list.rows), list.reading, path, {2024, 3, 7});
  std::size_t removed = 0;
  for (const std::size_t count : files.removed_by_pass) removed += count;
  if (fuzz::CheckUploadFile(files.upload) + removed != rows_read) fuzz::Violated("a row lost", "");
  fuzz::CheckRemovalsAreNamed(files.report, files.removed_by_pass, files.warned_by_pass);
  if (!IsValidUtf8(files.report)) fuzz::Violated("report not UTF-8", "");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string folder = [] {
    std::string pattern = "/dev/shm/kestrin-fuzz-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    return pattern;
  }();
  ReadAs(data, size, folder, "payees.xls", *kestrin::FindListKind("xls"));
  ReadAs(data, size, folder, "payees.txt", *kestrin::FindListKind("txt"));
  return 0;
}
