#include "workbook_checker.h"

#include <cstdio>

#include "support/run_program.h"
#include "support/temp_folder.h"

namespace kestrin::testing {
namespace {

std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (b < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", b);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace

std::string CheckWorkbook(const std::string& workbook, const std::vector<SheetRow>& rows) {
  std::string json = "[";
  for (std::size_t r = 0; r < rows.size(); ++r) {
    json += r == 0 ? "[" : ",\n[";
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      if (c > 0) json += ",";
      json += rows[r][c] ? JsonString(*rows[r][c]) : "null";
    }
    json += "]";
  }
  json += "]\n";

  const TempFolder scratch;
  const std::string expected = scratch / "expected.json";
  WriteBytes(expected, json);
  const std::string output_file = scratch / "output";
  const int status = RunProgram(KESTRIN_PYTHON3, {KESTRIN_WORKBOOK_CHECKER, workbook, expected},
                                output_file, output_file + ".errors");
  const std::string output = ReadBytes(output_file) + ReadBytes(output_file + ".errors");
  if (status != 0 && output.empty())
    return "the checker failed with status " + std::to_string(status);
  return output;
}

}  // namespace kestrin::testing
