#include "results/results_scan.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string_view>

#include "common/input/line_reader.h"
#include "common/text/utf8.h"
#include "results/result_codes.h"
#include "results/result_fields.h"

namespace kestrin {
namespace {

// How much of the file's start is looked at to tell text from binary.
constexpr std::size_t kSniffedBytes = std::size_t{64} * 1024;

// What a file's first bytes say it is, when they say it is no text the
// conversion reads.
std::optional<std::string> KindOfStart(std::string_view start) {
  if (start.starts_with("PK\x03\x04") || start.starts_with("PK\x05\x06")) {
    return "it is a workbook or zip archive, not a text file";
  }
  if (start.starts_with("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) {
    return "it is an .xls workbook or another Office file, not a text file";
  }
  if (start.starts_with("\xFF\xFE") || start.starts_with("\xFE\xFF")) {
    return "it is UTF-16 text, which is not read: save it as UTF-8";
  }
  return std::nullopt;
}

}  // namespace

std::variant<ResultsScan, Failure> ScanResultsFile(const std::string& path, const FileSystem& fs) {
  auto opened = LineReader::Open(path, fs);
  if (auto* failure = std::get_if<Failure>(&opened)) return *failure;
  LineReader& reader = std::get<LineReader>(opened);

  ResultsScan scan;
  std::size_t lines = 0, sniffed = 0, zeros = 0, coded = 0;
  std::string_view line;
  while (reader.Next(line)) {
    if (lines++ == 0) {
      if (auto kind = KindOfStart(line)) return FileFailure("convert", path, *kind);
      if (line.starts_with(kUtf8ByteOrderMark)) line.remove_prefix(kUtf8ByteOrderMark.size());
    }
    // A text file may hold a stray NUL; a binary one holds many.
    if (sniffed < kSniffedBytes) {
      const std::string_view part = line.substr(0, kSniffedBytes - sniffed);
      zeros += static_cast<std::size_t>(std::count(part.begin(), part.end(), '\0'));
      sniffed += part.size() + 1;
      if (sniffed >= kSniffedBytes && zeros * 10 > sniffed) {
        return FileFailure("convert", path, "it is not a text file");
      }
    }
    const ResultFieldViews fields = CutResultLine(line);
    if (ResultCodeNumber(fields.code) >= 0) ++coded;
    if (!fields.account.empty()) scan.accounts = true;
  }
  if (reader.failure()) return *reader.failure();
  if (zeros * 10 > sniffed) return FileFailure("convert", path, "it is not a text file");
  if (coded == 0) {
    return FileFailure("convert", path,
                       "no line carries a result code 0 to 8 in its last field: is it the "
                       "service's results file?");
  }
  return scan;
}

}  // namespace kestrin
