#pragma once

#include <string>
#include <vector>

#include "prepare/report.h"

namespace kestrin::testing {

// The report's lines without their CR LF; fails loudly on a bare LF.
inline std::vector<std::string> LinesOf(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t end = bytes.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back("<unterminated>" + bytes.substr(start));
      break;
    }
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

inline std::vector<std::string> LinesOf(const Report& report) { return LinesOf(report.bytes()); }

}  // namespace kestrin::testing
