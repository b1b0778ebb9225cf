#pragma once

#include <array>
#include <string>
#include <string_view>

namespace kestrin {

// How a kind of list is loaded: line by line as "TYPE;TIN;NAME;" text, or
// as the first sheet of a workbook (or .csv file), column A the TIN.
enum class ListReader { kText, kSheet };

struct ListKind {
  std::string_view extension;  // "xlsx": lower case, without the dot
  std::string_view label;      // ".xlsx workbook": what messages call such a file
  ListReader reader;
};

// Every kind of payee list, in the order texts name them. The preparation
// run picks its loader here; the dialog's chooser and drop handling and
// kestrin-cli's help read it, and its messages, completion and man page are
// tested against it.
inline constexpr std::array<ListKind, 5> kListKinds = {{
    {"txt", "text list", ListReader::kText},
    {"csv", ".csv list", ListReader::kSheet},
    {"xls", ".xls workbook", ListReader::kSheet},
    {"xlsx", ".xlsx workbook", ListReader::kSheet},
    {"ods", ".ods workbook", ListReader::kSheet},
}};

// The kind of list a file with `extension` (in any case) is; null when it is
// none.
const ListKind* FindListKind(std::string_view extension);

// The extensions in table order, each after `before_each` and joined by
// `between`: (".", ", ") gives ".txt, .csv, .xls, .xlsx, .ods".
std::string ListExtensions(std::string_view before_each, std::string_view between);

}  // namespace kestrin
