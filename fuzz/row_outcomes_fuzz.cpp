// Any bytes as a text payee list prepared in memory for a join: every row
// read is accounted for once, the rows it says were sent are the upload
// files' lines in order, a row left out for its TIN points at a row of that
// TIN, and every row keeps its own line.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "common/input/input_file.h"
#include "prepare/list_file.h"
#include "prepare/outputs_in_memory.h"
#include "prepare/prepared_files.h"
#include "prepare/row_outcomes.h"
#include "upload_invariants.h"

namespace {

// The upload files' lines, without their CR LF, in order.
std::vector<std::string> UploadLines(const kestrin::OutputsInMemory& files) {
  std::vector<std::string> lines;
  for (const auto& [name, upload] : files.uploads()) {
    const std::string& bytes = upload.bytes();
    for (std::size_t start = 0; start < bytes.size();) {
      const std::size_t end = bytes.find("\r\n", start);
      lines.push_back(bytes.substr(start, end - start));
      start = end + 2;
    }
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kestrin;
  const std::string path = "/fuzz/payees.txt";
  const auto file =
      InputFile::InMemory(path, std::string_view(reinterpret_cast<const char*>(data), size));
  auto loaded = LoadList(*file, "payees.txt", *FindListKind("txt"));
  auto again = LoadList(*file, "payees.txt", *FindListKind("txt"));
  std::variant<PreparedList, Failure> prepared = Failure{};
  if (auto* failure = std::get_if<Failure>(&again)) {
    prepared = *failure;
  } else {
    prepared = PrepareInMemory(std::move(std::get<LoadedList>(again)), path);
  }
  if (std::holds_alternative<Failure>(prepared) != std::holds_alternative<Failure>(loaded)) {
    fuzz::Violated("refused by one and not the other", "");
  }
  if (std::holds_alternative<Failure>(prepared)) return 0;
  const PreparedList& list = std::get<PreparedList>(prepared);

  OutputsInMemory files;
  const std::size_t rows_read = std::get<LoadedList>(loaded).rows.size();
  PrepareFiles(std::move(std::get<LoadedList>(loaded).rows), path, fuzz::kListSha256, {2024, 3, 7},
               files);
  if (list.size() != rows_read) fuzz::Violated("rows read", "");

  std::vector<std::string> sent;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i > 0 && list.line(i) <= list.line(i - 1)) fuzz::Violated("lines out of order", "");
    switch (list.fate(i)) {
      case PreparedList::Fate::kSent:
        sent.push_back(std::string(list.type(i)) + ";" + std::string(list.sent_tin(i)) + ";" +
                       std::string(list.sent_name(i)) + ";" + std::string(list.sent_account(i)));
        break;
      case PreparedList::Fate::kSameTin: {
        const std::uint32_t kept = list.same_tin_row(i);
        // A text list's TIN is compared as the digits it is sent as.
        const auto digits = [](std::string_view tin) {
          std::string kept_digits;
          for (const char c : tin) {
            if (c != '-' && c != ' ') kept_digits += c;
          }
          return kept_digits;
        };
        if (kept >= list.size() || kept == i || digits(list.tin(kept)) != digits(list.tin(i))) {
          fuzz::Violated("same TIN as a row without it", list.tin(i));
        }
        break;
      }
      case PreparedList::Fate::kRemoved:
        if (!list.reason(i).starts_with("removed by the ")) fuzz::Violated("no reason", "");
        break;
    }
  }
  if (sent != UploadLines(files)) fuzz::Violated("the rows sent are not the upload's", "");
  return 0;
}
