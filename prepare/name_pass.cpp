#include "name_pass.h"

#include <array>

#include "text.h"

namespace kestrin {
namespace {

constexpr std::string_view kNameAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789- &";

constexpr std::array<bool, 256> MakeAlphabetTable() {
  std::array<bool, 256> table{};
  for (const char c : kNameAlphabet) table[static_cast<unsigned char>(c)] = true;
  return table;
}
constexpr std::array<bool, 256> kInAlphabet = MakeAlphabetTable();

bool InAlphabet(char c) { return kInAlphabet[static_cast<unsigned char>(c)]; }

struct Replacement {
  std::string_view from;
  std::string_view to;
};

// Applied in this order; the later ones fold runs of spaces so that two to
// ten spaces become one.
constexpr std::array<Replacement, 10> kReplacements = {{{"-", " "},
                                                        {"(", ""},
                                                        {")", ""},
                                                        {".", ""},
                                                        {",", ""},
                                                        {"'", ""},
                                                        {" ;", ";"},
                                                        {"    ", " "},
                                                        {"   ", " "},
                                                        {"  ", " "}}};

}  // namespace

bool HasInvalidNameChar(std::string_view name) {
  for (const char c : name) {
    if (!InAlphabet(c)) return true;
  }
  return false;
}

std::string ReportNameCharacters(Report& report, std::size_t i, const std::string& name,
                                 std::string_view letters) {
  report.Line("Line ", i, " - Name (", name, ") contains ", letters);
  std::array<bool, 256> replace{};
  for (const char c : letters) replace[static_cast<unsigned char>(c)] = true;
  std::string cleaned = name;
  for (char& c : cleaned) {
    if (replace[static_cast<unsigned char>(c)]) c = ' ';
  }
  return cleaned;
}

void RunNamePass(Report& report, RowLists& rows, DeleteList& DELETE_LIST) {
  std::size_t empty_names = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    std::string name = std::move(rows.NAME_LIST[i]);
    for (const Replacement& replacement : kReplacements) {
      ReplaceAll(name, replacement.from, replacement.to);
    }
    name = std::string(Trim(name));

    if (HasInvalidNameChar(name)) {
      std::string letters;
      for (const char c : name) {
        if (!InAlphabet(c)) letters += c;
      }
      // The service rejects names with leading or trailing spaces, so trim
      // again once the invalid characters have become spaces.
      name = std::string(Trim(ReportNameCharacters(report, i, name, letters)));
    }

    if (name.size() > kMaxNameLength) {
      report.Line("  Line ", i, " - Name has been truncated.");
      report.Line("  Line ", i, " - ", name, ", Length = ", name.size());
      name.resize(kMaxNameLength);
      report.Line("  Line ", i, " - ", name, ", Length = ", kMaxNameLength);
      report.EmptyLine();
      name = std::string(TrimRight(name));
    }

    if (name.empty()) {
      report.Line("  Line ", i, " - Name is empty. Record deleted.");
      ++empty_names;
      DELETE_LIST.push_back(i);
    }
    rows.NAME_LIST[i] = std::move(name);
  }
  if (empty_names == 0) report.Line("  - No empty names were found.");
}

}  // namespace kestrin
