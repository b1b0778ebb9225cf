/*
 * Checks a workbook by handing it, with the expected content as JSON, to a Python script and
 * returning whatever the script prints. CheckWorkbook builds the JSON text by hand from the rows
 * and facts, writes it to a scratch folder, runs the script there and reads back both of its
 * output files. An empty result means agreement, so a failure that prints nothing is turned into a
 * message of its own.
 */
#include "workbook_checker.h"

#include <cstdio>

#include "common/version.h"
#include "support/run_program.h"
#include "support/temp_folder.h"

namespace kestrin::testing {
namespace {

std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    // Where plain char is signed, a UTF-8 byte such as 0xC3 is negative and would pass the test
    // for control characters below; as unsigned it is copied unchanged.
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

std::string CheckWorkbook(const std::string& workbook, const std::vector<SheetRow>& rows,
                          const WorkbookFacts& facts) {
  std::string json =
      "{\"version\": " + JsonString(std::string(KestrinVersion())) + ",\n\"rows\": [";
  for (std::size_t r = 0; r < rows.size(); ++r) {
    json += r == 0 ? "[" : ",\n[";
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      if (c > 0) json += ",";
      // A missing cell becomes null and an empty text "", so the script can tell them apart.
      json += rows[r][c] ? JsonString(*rows[r][c]) : "null";
    }
    json += "]";
  }
  json += "],\n\"results_files\": ";
  if (facts.results_files) {
    json += "[";
    for (std::size_t i = 0; i < facts.results_files->size(); ++i) {
      json += (i == 0 ? "" : ", ") + JsonString((*facts.results_files)[i]);
    }
    json += "]";
  } else {
    json += "null";
  }
  json += ",\n\"list\": ";
  if (const auto& list = facts.list) {
    json += "{\"path\": " + JsonString(list->path) + ", \"rows\": " + std::to_string(list->rows) +
            ", \"not_sent\": " + std::to_string(list->not_sent) +
            ", \"without_result\": " + std::to_string(list->without_result) +
            ", \"lines_without_list_row\": " + std::to_string(list->lines_without_list_row) +
            ", \"follow_up\": [";
    for (std::size_t i = 0; i < list->follow_up.size(); ++i) {
      const ListFollowUpRow& row = list->follow_up[i];
      json += std::string(i == 0 ? "" : ", ") + "[" + JsonString(row.code) + ", " +
              JsonString(row.tin) + ", " + JsonString(row.name) + ", " + JsonString(row.account) +
              ", " + JsonString(row.next_step) + ", " + std::to_string(row.list_line) + "]";
    }
    json += "]}";
  } else {
    json += "null";
  }
  json += "}\n";

  const TempFolder scratch;
  const std::string expected = scratch / "expected.json";
  WriteBytes(expected, json);
  const std::string output_file = scratch / "output";
  const int status = RunProgram(KESTRIN_PYTHON3, {KESTRIN_WORKBOOK_CHECKER, workbook, expected},
                                output_file, output_file + ".errors");
  // Both files must be read before `scratch` goes out of scope. A Python traceback thus reaches
  // the caller as a difference.
  std::string output = ReadBytes(output_file) + ReadBytes(output_file + ".errors");
  if (status != 0 && output.empty())
    return "the checker failed with status " + std::to_string(status);
  return output;
}

}  // namespace kestrin::testing
