#include "prepare/header_words.h"

#include <array>
#include <unordered_map>

#include "common/text/text.h"

namespace kestrin {
namespace {

using enum ColumnRole;

// The headers payroll and accounting programs give their columns. Each is
// compared by its key (KeyOfHeader), so "TAX-ID", "Tax Id" and "TaxID" are
// the one "Tax ID", and "SSN #" is "SSN". A header that may name another
// column of the same kind beside the payee's is left out: two columns of one
// kind leave a sheet read by position. So a payroll export's "Employer ID"
// (the payer's own EIN beside each employee's SSN) is no TIN column.
constexpr std::array kHeaderWords = std::to_array<HeaderWord>({
    // The TIN, of either kind.
    {"TIN", kTin},
    {"Tax ID", kTin},
    {"Tax Number", kTin},
    {"Taxpayer ID", kTin},
    {"Tax Identification Number", kTin},
    {"Taxpayer Identification Number", kTin},
    {"Federal ID", kTin},
    {"Federal Tax ID", kTin},
    {"Fed ID", kTin},
    {"Fed Tax ID", kTin},
    {"EIN/SSN", kTin},
    {"SSN/EIN", kTin},
    {"EIN or SSN", kTin},
    {"SSN or EIN", kTin},
    {"TIN/SSN", kTin},
    {"SSN/TIN", kTin},
    // A TIN of one kind: its header gives the type.
    {"SSN", kTin, "2"},
    {"SS Number", kTin, "2"},
    {"Social Security Number", kTin, "2"},
    {"ITIN", kTin, "2"},
    {"SSN/ITIN", kTin, "2"},
    {"EIN", kTin, "1"},
    {"FEIN", kTin, "1"},
    {"Federal EIN", kTin, "1"},
    // The payee's name, whole.
    {"Name", kName},
    {"Full Name", kName},
    {"Legal Name", kName},
    {"Legal Business Name", kName},
    {"Payee", kName},
    {"Payee Name", kName},
    {"Vendor", kName},
    {"Vendor Name", kName},
    {"Supplier", kName},
    {"Supplier Name", kName},
    {"Contractor", kName},
    {"Contractor Name", kName},
    {"Recipient", kName},
    {"Recipient Name", kName},
    {"Company", kName},
    {"Company Name", kName},
    {"Business Name", kName},
    {"Employee Name", kName},
    // A person's name in parts, read as "FIRST [MIDDLE] LAST".
    {"First Name", kFirstName},
    {"First", kFirstName},
    {"Given Name", kFirstName},
    {"Middle Name", kMiddleName},
    {"Middle Initial", kMiddleName},
    {"Middle", kMiddleName},
    {"MI", kMiddleName},
    {"Last Name", kLastName},
    {"Last", kLastName},
    {"Surname", kLastName},
    {"Family Name", kLastName},
    // The TIN type.
    {"TIN Type", kType},
    {"Type", kType},
    {"ID Type", kType},
    {"Tax ID Type", kType},
    // The payer's own number for the payee.
    {"Account", kAccount},
    {"Acct", kAccount},
    {"Account Number", kAccount},
    {"Vendor ID", kAccount},
    {"Vendor Number", kAccount},
    {"Vendor Code", kAccount},
    {"Supplier ID", kAccount},
    {"Payee ID", kAccount},
    {"Employee ID", kAccount},
    {"Employee Number", kAccount},
    {"Customer ID", kAccount},
    {"Customer Number", kAccount},
    {"Reference", kAccount},
    {"Ref", kAccount},
});

bool IsKeyCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || static_cast<unsigned char>(c) >= 0x80;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

struct KeyHash {
  std::size_t operator()(const HeaderKey& key) const {
    return std::hash<std::string>()(key.key) ^ static_cast<std::size_t>(key.numbered);
  }
};

// The table by key, built once; a key twice in it would be a header of two
// meanings, which the table's test refuses.
using WordMap = std::unordered_map<HeaderKey, const HeaderWord*, KeyHash>;

const WordMap& WordsByKey() {
  static const WordMap words = [] {
    WordMap map;
    for (const HeaderWord& word : kHeaderWords) map.emplace(KeyOfHeader(word.header), &word);
    return map;
  }();
  return words;
}

}  // namespace

std::span<const HeaderWord> HeaderWords() { return kHeaderWords; }

HeaderKey KeyOfHeader(std::string_view cell) {
  HeaderKey header;
  for (const char c : cell) {
    if (IsKeyCharacter(Lower(c))) header.key += Lower(c);
  }
  const std::string_view trimmed = Trim(cell);
  if (trimmed.ends_with('#') && !header.key.empty()) {
    header.numbered = true;
    return header;
  }
  // Spaces do not count, so "TaxIDNumber" is "Tax ID Number"; a number word
  // alone is the whole header, not a suffix of one.
  for (const std::string_view word : {"number", "num", "nbr", "no"}) {
    if (header.key.size() > word.size() && header.key.ends_with(word)) {
      header.key.resize(header.key.size() - word.size());
      header.numbered = true;
      break;
    }
  }
  return header;
}

namespace {

HeaderMeaning MeaningOfKey(const HeaderKey& key) {
  if (key.key.empty()) return {};
  const auto& words = WordsByKey();
  if (auto found = words.find(key); found != words.end()) {
    return {found->second->role, found->second->tin_type};
  }
  if (key.numbered) {
    // "SSN #", "Account No.": a number of the column the header names. A
    // name with a number after it ("Payee #") is some other number.
    auto plain = words.find(HeaderKey{key.key, false});
    if (plain != words.end() && (plain->second->role == kTin || plain->second->role == kAccount)) {
      return {plain->second->role, plain->second->tin_type};
    }
  }
  return {};
}

}  // namespace

HeaderMeaning MeaningOfHeader(std::string_view cell) {
  HeaderMeaning meaning = MeaningOfKey(KeyOfHeader(cell));
  // "TIN (9 digits)", "Name (as on the tax return)": a header with a note.
  if (const std::size_t note = cell.find('(');
      meaning.role == kNone && note != std::string_view::npos && note > 0) {
    meaning = MeaningOfKey(KeyOfHeader(cell.substr(0, note)));
  }
  if (meaning.role == kNone && IsAccountHeader(cell)) meaning = {kAccount, {}, true};
  return meaning;
}

bool IsAccountHeader(std::string_view header) {
  std::string lower(Trim(header));
  for (char& c : lower) c = Lower(c);
  return lower.starts_with("account") || lower.starts_with("acct");
}

std::string_view TinTypeOfCell(std::string_view cell) {
  std::string upper(Trim(cell));
  for (char& c : upper) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  if (upper == "1" || upper == "EIN" || upper == "FEIN") return "1";
  if (upper == "2" || upper == "SSN" || upper == "ITIN" || upper == "ATIN") return "2";
  if (upper == "3") return "3";
  return {};
}

}  // namespace kestrin
