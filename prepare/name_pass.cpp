#include "prepare/name_pass.h"

#include <array>

#include "common/text.h"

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

// What replacing four spaces, then three, then two by one space leaves of a
// run of `spaces` spaces: two to ten become one, eleven become two.
std::size_t FoldedRun(std::size_t spaces) {
  std::size_t left = spaces / 4 + spaces % 4;
  left = left / 3 + left % 3;
  return left / 2 + left % 2;
}

enum class Punctuation : unsigned char { kKeep, kDrop, kSpace, kSemicolon };

constexpr std::array<Punctuation, 256> MakePunctuationTable() {
  std::array<Punctuation, 256> table{};
  for (const char c : std::string_view("().,'")) table[static_cast<unsigned char>(c)] = Punctuation::kDrop;
  table[static_cast<unsigned char>('-')] = Punctuation::kSpace;
  table[static_cast<unsigned char>(' ')] = Punctuation::kSpace;
  table[static_cast<unsigned char>(';')] = Punctuation::kSemicolon;
  return table;
}
constexpr std::array<Punctuation, 256> kPunctuation = MakePunctuationTable();

}  // namespace

void CleanPunctuation(std::string& name) {
  // Cleaning never lengthens a name, so it is done in place.
  char* out = name.data();
  std::size_t spaces = 0;  // the run of spaces not yet written
  for (const char c : name) {
    switch (kPunctuation[static_cast<unsigned char>(c)]) {
      case Punctuation::kKeep:
        break;
      case Punctuation::kDrop:
        continue;
      case Punctuation::kSpace:
        ++spaces;
        continue;
      case Punctuation::kSemicolon:
        if (spaces > 0) --spaces;  // " ;" becomes ";"
        break;
    }
    if (spaces > 0) {
      out = std::fill_n(out, FoldedRun(spaces), ' ');
      spaces = 0;
    }
    *out++ = c;
  }
  out = std::fill_n(out, FoldedRun(spaces), ' ');
  name.resize(static_cast<std::size_t>(out - name.data()));
}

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
    std::string& name = rows.NAME_LIST[i];
    CleanPunctuation(name);
    TrimInPlace(name);

    if (HasInvalidNameChar(name)) {
      std::string letters;
      for (const char c : name) {
        if (!InAlphabet(c)) letters += c;
      }
      // The service rejects names with leading or trailing spaces, so trim
      // again once the invalid characters have become spaces.
      name = ReportNameCharacters(report, i, name, letters);
      TrimInPlace(name);
    }

    if (name.size() > kMaxNameLength) {
      report.Line("  Line ", i, " - Name has been truncated.");
      report.Line("  Line ", i, " - ", name, ", Length = ", name.size());
      name.resize(kMaxNameLength);
      report.Line("  Line ", i, " - ", name, ", Length = ", kMaxNameLength);
      report.EmptyLine();
      name.resize(TrimRight(name).size());
    }

    // An empty name stays in the list until its row is removed after the pass.
    if (name.empty()) {
      report.Line("  Line ", i, " - Name is empty. Record deleted.");
      ++empty_names;
      DELETE_LIST.push_back(i);
    }
  }
  if (empty_names == 0) report.Line("  - No empty names were found.");
}

}  // namespace kestrin
