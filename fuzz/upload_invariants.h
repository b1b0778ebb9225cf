#pragma once

#include <cstdlib>
#include <cstdio>
#include <set>
#include <string>
#include <string_view>

namespace kestrin::fuzz {

[[noreturn]] inline void Violated(const char* what, std::string_view line) {
  std::fprintf(stderr, "invariant violated: %s: \"%.*s\"\n", what, static_cast<int>(line.size()),
               line.data());
  std::abort();
}

inline bool InNameAlphabet(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == ' ' || c == '&';
}

// Every upload line is TYPE;NINE DIGITS;NAME; with CR LF, TYPE 1, 2 or 3, NAME
// 1 to 70 alphabet characters without a leading or trailing space, and no TIN
// twice. Returns the number of lines.
inline std::size_t CheckUploadFile(std::string_view upload) {
  std::set<std::string, std::less<>> tins;
  std::size_t lines = 0;
  while (!upload.empty()) {
    const std::size_t end = upload.find("\r\n");
    if (end == std::string_view::npos) Violated("line without CR LF", upload);
    const std::string_view line = upload.substr(0, end);
    upload.remove_prefix(end + 2);
    ++lines;
    if (line.size() < 14 || line[1] != ';' || line[11] != ';' || line.back() != ';') {
      Violated("not TYPE;TIN;NAME;", line);
    }
    if (line[0] < '1' || line[0] > '3') Violated("bad type", line);
    const std::string_view tin = line.substr(2, 9);
    for (const char c : tin) {
      if (c < '0' || c > '9') Violated("TIN not nine digits", line);
    }
    if (!tins.emplace(tin).second) Violated("TIN twice", line);
    const std::string_view name = line.substr(12, line.size() - 13);
    if (name.empty() || name.size() > 70) Violated("name length", line);
    if (name.front() == ' ' || name.back() == ' ') Violated("name padded", line);
    for (const char c : name) {
      if (!InNameAlphabet(c)) Violated("name character", line);
    }
  }
  return lines;
}

}  // namespace kestrin::fuzz
