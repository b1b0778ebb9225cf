#pragma once

#include <stdlib.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin::fuzz {

// A folder of the target's own in memory (/dev/shm), for the jobs that read
// their input from a file.
inline const std::string& ScratchFolder() {
  static const std::string folder = [] {
    std::string pattern = "/dev/shm/kestrin-fuzz-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    return pattern;
  }();
  return folder;
}

// What the targets give as the list's SHA-256: the bytes are not hashed.
inline constexpr std::string_view kListSha256 =
    "0000000000000000000000000000000000000000000000000000000000000000";

[[noreturn]] inline void Violated(const char* what, std::string_view line) {
  std::fprintf(stderr, "invariant violated: %s: \"%.*s\"\n", what, static_cast<int>(line.size()),
               line.data());
  std::abort();
}

inline bool InNameAlphabet(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == ' ' || c == '&';
}

inline bool IsAsciiLetterOrDigit(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Every upload line is TYPE;NINE DIGITS;NAME; or TYPE;NINE DIGITS;NAME;ACCOUNT
// with CR LF, TYPE 1, 2 or 3, NAME 1 to 40 alphabet characters without a
// leading or trailing space, ACCOUNT 1 to 20 ASCII letters and digits, and no
// TIN twice in `tins` (shared by the files of one run). Returns the number
// of lines.
inline std::size_t CheckUploadFile(std::string_view upload,
                                   std::set<std::string, std::less<>>& tins) {
  std::size_t lines = 0;
  while (!upload.empty()) {
    const std::size_t end = upload.find("\r\n");
    if (end == std::string_view::npos) Violated("line without CR LF", upload);
    const std::string_view line = upload.substr(0, end);
    upload.remove_prefix(end + 2);
    ++lines;
    if (line.size() < 14 || line[1] != ';' || line[11] != ';') Violated("not TYPE;TIN;", line);
    const std::size_t name_end = line.find(';', 12);
    if (name_end == std::string_view::npos) Violated("no ; after the name", line);
    if (line[0] < '1' || line[0] > '3') Violated("bad type", line);
    const std::string_view tin = line.substr(2, 9);
    for (const char c : tin) {
      if (c < '0' || c > '9') Violated("TIN not nine digits", line);
    }
    if (!tins.emplace(tin).second) Violated("TIN twice", line);
    const std::string_view name = line.substr(12, name_end - 12);
    if (name.empty() || name.size() > 40) Violated("name length", line);
    if (name.front() == ' ' || name.back() == ' ') Violated("name padded", line);
    for (const char c : name) {
      if (!InNameAlphabet(c)) Violated("name character", line);
    }
    const std::string_view account = line.substr(name_end + 1);
    if (account.size() > 20) Violated("account length", line);
    for (const char c : account) {
      if (!IsAsciiLetterOrDigit(c)) Violated("account character", line);
    }
  }
  return lines;
}

// Checks every upload file of a run (`uploads`: name and bytes): one plain
// file for at most 100,000 rows, else files "(k of n)" of 100,000 rows each
// but the last; and that the report names them after "Total rows: ".
// Returns the number of rows in all.
template <typename Uploads>
std::size_t CheckUploadFiles(const Uploads& uploads, std::string_view report) {
  std::set<std::string, std::less<>> tins;
  std::size_t rows = 0;
  std::string named;  // the lines the report must hold
  const std::size_t parts = uploads.size();
  if (parts == 0) Violated("no upload file", "");
  std::size_t part = 0;
  for (const auto& [name, file] : uploads) {
    ++part;
    const std::size_t lines = CheckUploadFile(file.bytes(), tins);
    rows += lines;
    if (parts == 1) {
      if (name != "Ready for TIN Match.txt") Violated("upload file name", name);
      named = "\r\nUpload file: Ready for TIN Match.txt\r\n";
      if (lines > 100000) Violated("over 100,000 rows in a file", name);
      continue;
    }
    const std::string expected =
        "Ready for TIN Match (" + std::to_string(part) + " of " + std::to_string(parts) + ").txt";
    if (name != expected) Violated("upload part name", name);
    if (part < parts ? lines != 100000 : lines == 0 || lines > 100000) {
      Violated("rows in an upload part", name);
    }
    named += "  " + expected + " - " + std::to_string(lines) + " rows\r\n";
  }
  if (parts > 1) {
    named = "\r\nUpload files (the service takes at most 100,000 rows a file):\r\n" + named;
  }
  const std::string total = "\r\nTotal rows: " + std::to_string(rows) + named;
  if (report.find(total) == std::string_view::npos) Violated("total rows and upload files", "");
  return rows;
}

namespace report {

// The report's lines from `first` (a heading) up to the next heading `next`.
inline std::vector<std::string_view> Section(std::string_view report, std::string_view first,
                                             std::string_view next) {
  std::vector<std::string_view> lines;
  bool inside = false;
  while (!report.empty()) {
    const std::size_t end = report.find("\r\n");
    const std::string_view line = report.substr(0, end);
    report.remove_prefix(end == std::string_view::npos ? report.size() : end + 2);
    if (line == next) return lines;
    if (inside) lines.push_back(line);
    if (line == first) inside = true;
  }
  Violated("report section missing", first);
}

// The number after `prefix` at the start of `text`, if there is one.
inline std::optional<std::size_t> NumberAfter(std::string_view text, std::string_view prefix) {
  if (!text.starts_with(prefix)) return std::nullopt;
  std::size_t number = 0;
  std::size_t digits = 0;
  for (const char c : text.substr(prefix.size())) {
    if (c < '0' || c > '9') break;
    number = number * 10 + static_cast<std::size_t>(c - '0');
    ++digits;
  }
  if (digits == 0) return std::nullopt;
  return number;
}

}  // namespace report

// Every "Line N" of the report, in any section, is the number of a row's own
// line in the list (`lines`), never a position the passes left.
inline void CheckLineNumbers(std::string_view text, const std::set<std::size_t>& lines) {
  while (!text.empty()) {
    const std::size_t end = text.find("\r\n");
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 2);
    if (line.starts_with("  ")) line.remove_prefix(2);
    if (auto n = report::NumberAfter(line, "Line "); n && !lines.contains(*n)) {
      Violated("a line number that is no row's", line);
    }
  }
}

// "  Line N - TIN (412-55-0198) sent as 412550198.": a TIN of a row the TIN
// quality pass keeps, made its nine digits.
inline bool IsTinSentAsDigits(std::string_view line) {
  constexpr std::string_view kSent = ") sent as ";
  // The line's own text, not a name quoted in it: " - TIN (" right after
  // the number.
  const std::size_t open = line.find(" - TIN (");
  if (open == std::string_view::npos || !line.ends_with(".") ||
      line.size() < open + 8 + kSent.size() + 10 || !line.starts_with("  Line ") || open <= 7 ||
      line.find_first_not_of("0123456789", 7) != open) {
    return false;
  }
  const std::string_view digits = line.substr(line.size() - 10, 9);
  const std::string_view given = line.substr(open + 8, line.size() - 10 - kSent.size() - open - 8);
  if (line.substr(line.size() - 10 - kSent.size(), kSent.size()) != kSent) return false;
  for (const char c : digits) {
    if (c < '0' || c > '9') return false;
  }
  for (const char c : given) {
    if ((c < '0' || c > '9') && c != '-' && c != ' ') return false;
  }
  return true;
}

// The rows a line of the name warnings names: its own, and for a name on
// several rows all of them, "... is on 4 rows, Lines 1, 3, 6 and 8 (...".
inline void AddNamedRows(std::string_view line, std::set<std::size_t>& rows) {
  using report::NumberAfter;
  if (auto n = NumberAfter(line, "  Line ")) rows.insert(*n);
  const std::size_t on = line.find(") is on ");
  const std::size_t at = line.find(" rows, Lines ");
  if (on == std::string_view::npos || at == std::string_view::npos) return;
  const std::size_t count = NumberAfter(line.substr(on + 8), "").value_or(0);
  std::string_view rest = line.substr(at + 13);
  rest = rest.substr(0, rest.find(" ("));
  std::size_t listed = 0;
  while (!rest.empty()) {
    const auto n = NumberAfter(rest, "");
    if (!n) Violated("the rows of a repeated name", line);
    rows.insert(*n);
    ++listed;
    rest.remove_prefix(std::to_string(*n).size());
    if (rest.starts_with(", ")) {
      rest.remove_prefix(2);
    } else if (rest.starts_with(" and ")) {
      rest.remove_prefix(5);
    } else if (!rest.empty()) {
      Violated("the rows of a repeated name", line);
    }
  }
  if (listed != count || count <= 3) Violated("the count of a repeated name", line);
}

// Every row a pass removed is named in that pass's part of the report: as
// many distinct removed line numbers there as the pass removed rows. The
// warning passes remove nothing and name as many rows as they counted.
inline void CheckRemovalsAreNamed(std::string_view text, const std::array<std::size_t, 6>& removed,
                                  const std::array<std::size_t, 6>& warned) {
  using report::NumberAfter;
  using report::Section;
  std::set<std::size_t> quality, duplicates, types, names;
  for (const std::string_view line : Section(text, "1. TIN QUALITY.", "2. TIN DUPLICATES.")) {
    if (IsTinSentAsDigits(line)) continue;  // a row kept
    if (auto n = NumberAfter(line, "  Line ")) quality.insert(*n);
  }
  for (const std::string_view line : Section(text, "2. TIN DUPLICATES.", "3. TIN TYPE QUALITY.")) {
    if (!line.starts_with("Line ") || !line.ends_with(" is removed.")) continue;
    const std::size_t at = line.rfind(". Line ");
    if (at == std::string_view::npos) Violated("duplicate line", line);
    if (auto n = NumberAfter(line.substr(at), ". Line ")) duplicates.insert(*n);
  }
  for (const std::string_view line : Section(text, "3. TIN TYPE QUALITY.", "4. NAME QUALITY.")) {
    if (line.starts_with("Line ") && line.find(" - Type is ") != std::string_view::npos) {
      if (auto n = NumberAfter(line, "Line ")) types.insert(*n);
    }
  }
  for (const std::string_view line : Section(text, "4. NAME QUALITY.", "5. TIN WARNINGS.")) {
    if (!line.ends_with(" - Name is empty. Record deleted.")) continue;
    if (auto n = NumberAfter(line, "  Line ")) names.insert(*n);
  }
  std::set<std::size_t> warnings;
  bool no_warnings_line = false;  // the line itself: a name may quote its words
  for (const std::string_view line : Section(text, "5. TIN WARNINGS.", "6. NAME WARNINGS.")) {
    if (auto n = NumberAfter(line, "  Line ")) warnings.insert(*n);
    if (line == "  - No TIN warnings.") no_warnings_line = true;
  }
  std::set<std::size_t> name_warnings;
  bool no_name_warnings_line = false;
  for (const std::string_view line :
       Section(text, "6. NAME WARNINGS.",
               "All of the errors listed above have been corrected.  The new file 'Ready for")) {
    AddNamedRows(line, name_warnings);
    if (line == "  - No name warnings.") no_name_warnings_line = true;
  }
  if (quality.size() != removed[0]) Violated("a TIN quality removal not in the report", "");
  if (duplicates.size() != removed[1]) Violated("a duplicate removal not in the report", "");
  if (types.size() != removed[2]) Violated("a TIN type removal not in the report", "");
  if (names.size() != removed[3]) Violated("an empty name removal not in the report", "");
  if (removed[4] != 0) Violated("the warning pass removed a row", "");
  if (warnings.size() != warned[4]) Violated("a TIN warning not in the report", "");
  if (warned[4] > 0 && no_warnings_line) {
    Violated("warnings and no warnings", "");
  }
  if (removed[5] != 0) Violated("the name warning pass removed a row", "");
  if (name_warnings.size() != warned[5]) Violated("a name warning not in the report", "");
  if (warned[5] > 0 && no_name_warnings_line) Violated("name warnings and none", "");
}

}  // namespace kestrin::fuzz
