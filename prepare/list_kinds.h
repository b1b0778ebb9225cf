#pragma once

#include <array>
#include <string>
#include <string_view>

#include "common/failure.h"
#include "sheets/file_content.h"

namespace kestrin {

// How a kind of list is loaded when it holds what its name says: line by
// line as "TYPE;TIN;NAME;" text, or as the first sheet of a workbook (or .csv
// file), by the columns its header row names. What a file holds decides in
// the end (LoadListFile): a workbook named .txt is read as a workbook.
enum class ListReader { kText, kSheet };

struct ListKind {
  std::string_view extension;  // "xlsx": lower case, without the dot
  std::string_view label;      // ".xlsx workbook": what messages call such a file
  ListReader reader;
  // What a file of the kind holds when its name tells the truth; any other
  // content is read as what it is, and the summary says so.
  sheets::ContentKind content;
};

// Every kind of payee list, in the order texts name them. The preparation
// run accepts a list by its name here; the dialog's chooser and drop handling and
// kestrin-cli's help read it, and its messages, completion and man page are
// tested against it.
inline constexpr std::array<ListKind, 5> kListKinds = {{
    {"txt", "text list", ListReader::kText, sheets::ContentKind::kText},
    {"csv", ".csv list", ListReader::kSheet, sheets::ContentKind::kText},
    {"xls", ".xls workbook", ListReader::kSheet, sheets::ContentKind::kXls},
    {"xlsx", ".xlsx workbook", ListReader::kSheet, sheets::ContentKind::kXlsx},
    {"ods", ".ods workbook", ListReader::kSheet, sheets::ContentKind::kOds},
}};

// The kind of list a file with `extension` (in any case) is; null when it is
// none.
const ListKind* FindListKind(std::string_view extension);

// The extensions in table order, each after `before_each` and joined by
// `between`: (".", ", ") gives ".txt, .csv, .xls, .xlsx, .ods".
std::string ListExtensions(std::string_view before_each, std::string_view between);

// What a file that is no kind of list is refused with, naming it:
// "\"/lists/payees.pdf\" is neither a txt, csv, xls, xlsx or ods file."
Failure NotAList(std::string_view path);

}  // namespace kestrin
