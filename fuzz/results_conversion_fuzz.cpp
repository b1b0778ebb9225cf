// Any bytes as the service's results file: every line is cut and turned into
// cell texts that a workbook can hold, and the whole conversion either
// refuses the file, writing nothing, or writes a workbook with one row per
// line that reads back with each line's TIN, name and account number. A file
// with no result code is always refused; a text file with one, never.
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "common/input/input_file.h"
#include "common/message_sink.h"
#include "common/text/text_fields.h"
#include "results/cell_text.h"
#include "results/result_codes.h"
#include "results/result_fields.h"
#include "results/results_conversion.h"
#include "sheets/book.h"
#include "sheets/read_book.h"
#include "upload_invariants.h"

namespace {

class QuietSink : public kestrin::MessageSink {
 public:
  void Message(std::string_view) override {}
  void Error(const kestrin::Failure& failure) override { error = kestrin::Sentence(failure); }
  void Warning(std::string_view) override {}
  std::string error;
};

// Valid UTF-8 without the characters a workbook cannot hold, at most the
// cell limit in UTF-16 units.
void CheckCellText(std::string_view text) {
  std::size_t units = 0;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = lead < 0x80    ? 1
                         : lead >= 0xF0 ? 4
                         : lead >= 0xE0 ? 3
                         : lead >= 0xC0 ? 2
                                        : 0;
    if (length == 0 || i + length > text.size()) kestrin::fuzz::Violated("not UTF-8", text);
    std::uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) kestrin::fuzz::Violated("not UTF-8", text);
      code = code << 6 | (next & 0x3F);
    }
    if (code == 0 || code == 0xFFFE || code == 0xFFFF || (code >= 0xD800 && code <= 0xDFFF)) {
      kestrin::fuzz::Violated("character no workbook holds", text);
    }
    units += code > 0xFFFF ? 2 : 1;
    i += length;
  }
  if (units > kestrin::kMaxCellText) kestrin::fuzz::Violated("cell text too long", text);
}

// True when the bytes reach the workbook unchanged: valid UTF-8 that needs
// no replacement, no escaping and no cut.
bool KeptAsIs(std::string_view bytes) { return kestrin::CellText(bytes) == bytes; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kestrin;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  std::size_t lines = 0, coded = 0;
  bool nul = false;
  std::vector<std::array<std::string, 3>> fields;  // TIN, name and account, line by line
  for (std::string_view rest = bytes; !rest.empty(); ++lines) {
    // A line ends at LF, CR LF or a CR alone.
    const std::size_t end = rest.find_first_of("\r\n");
    std::string_view line = rest.substr(0, end);
    std::size_t next = end == std::string_view::npos ? rest.size() : end + 1;
    if (next < rest.size() && rest[end] == '\r' && rest[next] == '\n') ++next;
    rest.remove_prefix(next);
    if (lines == 0 && line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
    const std::string code = GetResultCodeField(line);
    const std::string name = GetResultNameField(line);
    const std::string account = GetResultAccountField(line);
    if (ResultCodeNumber(code) >= 0) ++coded;
    if (line.find('\0') != std::string_view::npos) nul = true;
    if (!account.empty() && line.find(account) == std::string_view::npos) {
      fuzz::Violated("account not in the line", line);
    }
    if (!line.ends_with(code)) fuzz::Violated("code is not the end of the line", line);
    if (line.find(name) == std::string_view::npos) fuzz::Violated("name not in the line", line);
    CheckCellText(CellText(line));
    CheckCellText(CellText(name));
    fields.push_back({std::string(CutLineViews(line).tin), name, account});
  }

  const std::string path = fuzz::ScratchFolder() + "/results.txt";
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(size));
  ::unlink((fuzz::ScratchFolder() + "/" + std::string(kResultsWorkbookName)).c_str());
  QuietSink sink;
  const ConversionSummary summary = RunConversion({path, fuzz::ScratchFolder()}, sink);
  const bool binary_start = bytes.starts_with("PK") || bytes.starts_with("\xD0\xCF\x11\xE0") ||
                            bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
  if (!summary.ready) {
    if (!sink.error.starts_with("cannot convert \"")) fuzz::Violated("refused how", sink.error);
    if (coded > 0 && !nul && !binary_start) fuzz::Violated("a results file refused", sink.error);
    if (::access((fuzz::ScratchFolder() + "/" + std::string(kResultsWorkbookName)).c_str(), F_OK) ==
        0) {
      fuzz::Violated("a refused file left a workbook", "");
    }
    return 0;
  }
  if (coded == 0) fuzz::Violated("a workbook without a result code", bytes.substr(0, 80));
  if (summary.lines != lines) fuzz::Violated("a line without its row", bytes.substr(0, 80));

  auto file = InputFile::Open(summary.workbook_path, RealFileSystem());
  if (auto* error = std::get_if<kestrin::Failure>(&file)) {
    fuzz::Violated("the workbook does not open", Sentence(*error));
  }
  auto opened = sheets::ReadBook(*std::get<std::unique_ptr<InputFile>>(file), {},
                                 sheets::BookReader::kXlsx, {});
  if (auto* error = std::get_if<kestrin::Failure>(&opened)) {
    fuzz::Violated("the workbook does not read back", Sentence(*error));
  }
  const sheets::Sheet* sheet = std::get<std::unique_ptr<sheets::Book>>(opened)->GetSheet(0);
  if (sheet == nullptr || sheet->EndRow() != lines + 1) fuzz::Violated("rows read back", "");
  for (std::uint32_t row = 1; row <= lines; ++row) {
    const auto& [tin, name, account] = fields[row - 1];
    if (KeptAsIs(tin) && sheet->ReadText(row, 1) != tin) fuzz::Violated("TIN read back", tin);
    if (KeptAsIs(name) && sheet->ReadText(row, 2) != name) fuzz::Violated("name read back", name);
    if (KeptAsIs(account) && sheet->ReadText(row, 4) != account) {
      fuzz::Violated("account read back", account);
    }
  }
  return 0;
}
