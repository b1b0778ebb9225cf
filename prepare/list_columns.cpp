/*
 * Decides which columns of a sheet hold each payee's TIN, name, type and account, and words that
 * decision for people. FindListColumns sorts the cells of one row after another into a HeaderCells
 * and stops at the first row naming both a TIN and a name. That row gives either a layout by
 * header or, when it names a field twice, the fixed layout with the reason kept. Only when no row
 * qualifies is row 1 tested for being a payee. The describing functions work from the finished
 * ListColumns alone; indexes count from 0 and become row numbers or letters only in text.
 */
#include "prepare/list_columns.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "common/text/text.h"

namespace kestrin {
namespace {

using sheets::CellKind;
using sheets::Sheet;

// Right only while kAccount is the last enumerator: a role placed after it would index past
// HeaderCells::columns.
constexpr std::size_t kRoleCount = static_cast<std::size_t>(ColumnRole::kAccount) + 1;

std::size_t Index(ColumnRole role) { return static_cast<std::size_t>(role); }

std::string_view RoleText(ColumnRole role) {
  switch (role) {
    case ColumnRole::kTin:
      return "TIN";
    case ColumnRole::kName:
      return "name";
    case ColumnRole::kFirstName:
      return "first name";
    case ColumnRole::kMiddleName:
      return "middle name";
    case ColumnRole::kLastName:
      return "last name";
    case ColumnRole::kType:
      return "type";
    case ColumnRole::kAccount:
      return "account";
    case ColumnRole::kNone:
      break;
  }
  return {};
}

// A cell of any other kind reads as empty, so a number or a date can never count as a header or as
// a name.
std::string_view TextOf(const Sheet& sheet, std::uint32_t row, std::uint32_t column) {
  return sheet.KindOf(row, column) == CellKind::kText ? sheet.ReadText(row, column)
                                                      : std::string_view();
}

// The columns each field's header names in one row, and their meanings.
struct HeaderCells {
  // Each list is in ascending order because a row is read from left to right, so its front is the
  // leftmost column of that role.
  std::array<std::vector<std::uint32_t>, kRoleCount> columns;
  // Filled for every column, also for those that end up in no list.
  std::vector<HeaderMeaning> meanings;  // by column
  bool header_words = false;            // a cell of the table of header words

  bool any(ColumnRole role) const { return !columns[Index(role)].empty(); }
  // A middle name is optional, but a first or a last name alone does not make a name.
  bool NamesTinAndName() const {
    return any(ColumnRole::kTin) &&
           (any(ColumnRole::kName) || (any(ColumnRole::kFirstName) && any(ColumnRole::kLastName)));
  }
};

HeaderCells ReadHeaderCells(const Sheet& sheet, std::uint32_t row) {
  HeaderCells cells;
  cells.meanings.resize(sheet.EndColumn());
  std::vector<std::uint32_t> accounts_by_beginning;
  for (std::uint32_t c = 0; c < sheet.EndColumn(); ++c) {
    const std::string_view text = TextOf(sheet, row, c);
    if (text.empty()) continue;
    // The reference is to the stored element; it stays valid because the vector has its full size
    // before the loop.
    const HeaderMeaning& meaning = cells.meanings[c] = MeaningOfHeader(text);
    if (meaning.role == ColumnRole::kNone) continue;
    // Held back until the whole row is read, since an exact account header may still follow. It
    // does not set header_words either, so a payee's own "ACCT-7" leaves the row open to
    // IsPayeeRow.
    if (meaning.by_beginning) {
      accounts_by_beginning.push_back(c);
      continue;
    }
    cells.header_words = true;
    cells.columns[Index(meaning.role)].push_back(c);
  }
  // A header that is an account's only by its beginning is one when no
  // other names the account.
  auto& accounts = cells.columns[Index(ColumnRole::kAccount)];
  // All of them move in together: "Account Manager" and "Account Status" with no exact account
  // header are two account columns, which Ambiguity then reports.
  if (accounts.empty()) accounts = std::move(accounts_by_beginning);
  return cells;
}

bool AllDigits(std::string_view text) {
  // The check for empty is needed because all_of is true of an empty range.
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Digits in groups of the given sizes, with a hyphen between groups.
bool IsHyphenated(std::string_view text, std::initializer_list<std::size_t> groups) {
  for (const std::size_t group : groups) {
    if (text.size() < group || !AllDigits(text.substr(0, group))) return false;
    text.remove_prefix(group);
    // The end is known by the size of the last group, so that size must differ from those before
    // it, as in {2, 7} and {3, 2, 4}. "123-45-6789" loses "123-", then "45-", then "6789", and is
    // empty at group 4; "123-45" is empty at group 2 and is refused.
    if (text.empty()) return group == *(groups.end() - 1);
    if (text.front() != '-') return false;
    text.remove_prefix(1);
  }
  return false;
}

bool IsTinShaped(const Sheet& sheet, std::uint32_t row, std::uint32_t column) {
  if (sheet.KindOf(row, column) == CellKind::kNumber) {
    // Seven or eight digits: a TIN whose leading zeros the spreadsheet dropped.
    const double value = sheet.ReadNumber(row, column);
    // A number with a fraction, such as 1234567.5, is no TIN, and the bounds keep the value to
    // seven, eight or nine digits.
    return !sheet.IsDate(row, column) && value == std::trunc(value) && value >= 1e6 && value < 1e9;
  }
  const std::string_view text = Trim(TextOf(sheet, row, column));
  return (text.size() == 9 && AllDigits(text)) || IsHyphenated(text, {2, 7}) ||
         IsHyphenated(text, {3, 2, 4});
}

bool HasLetter(std::string_view text) {
  // Bytes from 0x80 up count as letters, so a name wholly in a non-Latin script is still a text.
  // The cast matters where char is signed and such bytes are negative.
  return std::any_of(text.begin(), text.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
           static_cast<unsigned char>(c) >= 0x80;
  });
}

// A first row holding a TIN and a name, and no header word: a payee. (An
// account number such as "ACCT-7" is no header word.)
bool IsPayeeRow(const Sheet& sheet, std::uint32_t row, const HeaderCells& cells) {
  // The cells must be the reading of this same row.
  if (cells.header_words) return false;
  bool tin = false;
  bool text = false;
  for (std::uint32_t c = 0; c < sheet.EndColumn(); ++c) {
    if (IsTinShaped(sheet, row, c)) {
      tin = true;
    } else if (HasLetter(TextOf(sheet, row, c))) {
      text = true;
    }
  }
  return tin && text;
}

ListColumn ColumnOf(const Sheet& sheet, std::uint32_t row, const HeaderCells& cells,
                    ColumnRole role) {
  // Ambiguity has already refused a second column for each role ByHeader reads, so taking the
  // front drops nothing. A role without a column gives a ListColumn that is not found.
  const auto& found = cells.columns[Index(role)];
  if (found.empty()) return {};
  return {found.front(), std::string(Trim(TextOf(sheet, row, found.front())))};
}

std::string CountText(std::size_t count) {
  return count == 2 ? "two" : count == 3 ? "three" : std::to_string(count);
}

// "B (Vendor) and E (Company)".
std::string ListText(const std::vector<std::string>& items) {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += i + 1 == items.size() ? " and " : ", ";
    text += items[i];
  }
  return text;
}

std::string ColumnText(const ListColumn& column) {
  std::string text = ColumnLetters(column.index);
  if (!column.header.empty()) text += " (" + column.header + ")";
  return text;
}

// Why a header row's columns cannot be followed: a field it names twice.
std::string Ambiguity(const Sheet& sheet, std::uint32_t row, const HeaderCells& cells) {
  // Only the roles ByHeader would read are checked: two "First Name" columns beside one "Name" do
  // no harm, as the parts are then ignored. The first doubled role in this order is the one
  // reported.
  std::vector<ColumnRole> used = {ColumnRole::kTin};
  if (cells.any(ColumnRole::kName)) {
    used.push_back(ColumnRole::kName);
  } else {
    used.insert(used.end(),
                {ColumnRole::kFirstName, ColumnRole::kMiddleName, ColumnRole::kLastName});
  }
  used.insert(used.end(), {ColumnRole::kType, ColumnRole::kAccount});
  for (const ColumnRole role : used) {
    const auto& found = cells.columns[Index(role)];
    if (found.size() < 2) continue;
    std::vector<std::string> columns;
    for (const std::uint32_t c : found) {
      columns.push_back(ColumnText({c, std::string(Trim(TextOf(sheet, row, c)))}));
    }
    return "row " + std::to_string(row + 1) + " names " + CountText(found.size()) + " " +
           std::string(RoleText(role)) + " columns, " + ListText(columns);
  }
  return {};
}

// TIN in A, name in B, account in C under an "Account..." header or none,
// and no type: the columns every sheet is read by by position.
bool InPositionColumns(const ListColumns& columns) {
  // A name in parts fails here because its index is kNoColumn, and "SSN" in column A fails because
  // it sets tin_type.
  return columns.tin.index == 0 && columns.name.index == 1 && !columns.type.found() &&
         columns.tin_type.empty() &&
         (!columns.account.found() ||
          (columns.account.index == 2 && IsAccountHeader(columns.account.header)));
}

ListColumns ByPosition(const Sheet& sheet) {
  // The defaults already place the TIN in A, the name in B and the header in row 1. They stay so
  // even when the doubled header was found further down.
  ListColumns columns;
  columns.tin.header = std::string(Trim(TextOf(sheet, 0, 0)));
  columns.name.header = std::string(Trim(TextOf(sheet, 0, 1)));
  // Tested by beginning and not by meaning, so "Vendor ID" in column C is no account here.
  if (IsAccountHeader(TextOf(sheet, 0, 2))) {
    columns.account = {2, std::string(Trim(TextOf(sheet, 0, 2)))};
  }
  return columns;
}

ListColumns ByHeader(const Sheet& sheet, std::uint32_t row, const HeaderCells& cells) {
  ListColumns columns;
  columns.reading = ListReading::kByHeader;
  columns.header_row = row;
  columns.tin = ColumnOf(sheet, row, cells, ColumnRole::kTin);
  // Needs a row that passed NamesTinAndName: without a TIN column the index would be kNoColumn,
  // far outside meanings.
  columns.tin_type = std::string(cells.meanings[columns.tin.index].tin_type);
  columns.name = ColumnOf(sheet, row, cells, ColumnRole::kName);
  // Parts are filled only without a whole name, so name.found() alone tells the two forms apart.
  if (!columns.name.found()) {
    columns.first_name = ColumnOf(sheet, row, cells, ColumnRole::kFirstName);
    columns.middle_name = ColumnOf(sheet, row, cells, ColumnRole::kMiddleName);
    columns.last_name = ColumnOf(sheet, row, cells, ColumnRole::kLastName);
  }
  columns.type = ColumnOf(sheet, row, cells, ColumnRole::kType);
  columns.account = ColumnOf(sheet, row, cells, ColumnRole::kAccount);
  return columns;
}

}  // namespace

std::vector<std::uint32_t> ListColumns::ColumnsRead() const {
  std::vector<std::uint32_t> read;
  for (const ListColumn* column :
       {&tin, &name, &first_name, &middle_name, &last_name, &type, &account}) {
    if (column->found()) read.push_back(column->index);
  }
  // By position column C is read for its header, whatever it holds.
  if (reading != ListReading::kByHeader) read.push_back(2);
  std::sort(read.begin(), read.end());
  // An account found in C was added twice: 0, 1, 2, 2 becomes 0, 1, 2.
  read.erase(std::unique(read.begin(), read.end()), read.end());
  return read;
}

ListColumns FindListColumns(const Sheet& sheet) {
  const std::uint32_t rows = std::min(sheet.EndRow(), kHeaderRowsLookedAt);
  for (std::uint32_t r = 0; r < rows; ++r) {
    const HeaderCells cells = ReadHeaderCells(sheet, r);
    if (!cells.NamesTinAndName()) continue;
    // Must come before ByHeader, which would silently take the leftmost of two columns. The search
    // ends here; later rows are not tried.
    if (std::string why = Ambiguity(sheet, r, cells); !why.empty()) {
      ListColumns columns = ByPosition(sheet);
      columns.header_not_followed = std::move(why);
      return columns;
    }
    ListColumns columns = ByHeader(sheet, r, cells);
    // A header row 1 over those columns reads as every sheet by position.
    if (r == 0 && InPositionColumns(columns)) columns.reading = ListReading::kByPosition;
    return columns;
  }
  // No header row: the first row may be a payee.
  if (rows > 0 && IsPayeeRow(sheet, 0, ReadHeaderCells(sheet, 0))) {
    ListColumns columns;
    columns.reading = ListReading::kNoHeader;
    return columns;
  }
  return ByPosition(sheet);
}

std::string ColumnLetters(std::uint32_t index) {
  std::string letters;
  // Letters have no zero digit, hence the n - 1 in both places. Index 27 starts as n = 28: 27 % 26
  // gives "B", 27 / 26 leaves 1, which gives "A", so "AB". In 64 bits the + 1 cannot wrap to 0 for
  // the largest index.
  for (std::uint64_t n = std::uint64_t{index} + 1; n > 0; n = (n - 1) / 26) {
    letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
  }
  return letters;
}

std::vector<std::string> DescribeColumns(const ListColumns& columns) {
  std::vector<std::string> lines;
  if (columns.reading == ListReading::kNoHeader) {
    lines.push_back("No header row: row 1 read as a payee");
    return lines;
  }
  if (columns.reading != ListReading::kByHeader) return lines;
  // False here only for a header below row 1 over the usual columns, which gets just the header
  // row line.
  if (!InPositionColumns(columns)) {
    std::vector<std::string> parts;
    // "TIN from A (SSN, type 2)": the header gave the type.
    parts.push_back("TIN from " + ColumnLetters(columns.tin.index) + " (" + columns.tin.header +
                    (columns.tin_type.empty() ? "" : ", type " + columns.tin_type) + ")");
    if (columns.name.found()) {
      parts.push_back("name from " + ColumnText(columns.name));
    } else {
      std::vector<std::string> names;
      // In reading order, not sheet order, so the letters may run backwards: "B (First), C
      // (Middle) and A (Last)".
      for (const ListColumn* part :
           {&columns.first_name, &columns.middle_name, &columns.last_name}) {
        if (part->found()) names.push_back(ColumnText(*part));
      }
      parts.push_back("name from " + ListText(names));
    }
    if (columns.type.found()) parts.push_back("type from " + ColumnText(columns.type));
    if (columns.account.found()) parts.push_back("account from " + ColumnText(columns.account));
    std::string line = "Columns read: ";
    for (std::size_t i = 0; i < parts.size(); ++i) line += (i > 0 ? ", " : "") + parts[i];
    lines.push_back(line);
  }
  if (columns.header_row > 0) {
    // Counted from 0, header_row is also the number of rows above it: 2 means row 3 with rows 1 to
    // 2 above.
    const std::string above =
        columns.header_row == 1 ? "row 1" : "rows 1 to " + std::to_string(columns.header_row);
    lines.push_back("Header row: row " + std::to_string(columns.header_row + 1) + " (" + above +
                    " above it passed over)");
  }
  return lines;
}

std::string DescribeHeaderNotFollowed(const ListColumns& columns) {
  if (columns.header_not_followed.empty()) return {};
  // A and B can be fixed words because a reason is only ever set on a layout from ByPosition.
  return "Header row not followed: " + columns.header_not_followed +
         "; TIN read from A, name from B";
}

std::string NameColumnsText(const ListColumns& columns) {
  if (columns.name.found()) return "column " + ColumnLetters(columns.name.index);
  std::vector<std::string> letters;
  for (const ListColumn* part : {&columns.first_name, &columns.middle_name, &columns.last_name}) {
    if (part->found()) letters.push_back(ColumnLetters(part->index));
  }
  return (letters.size() == 1 ? "column " : "columns ") + ListText(letters);
}

}  // namespace kestrin
