#include "prepare/list_file.h"

#include <algorithm>
#include <utility>

#include "common/text/text.h"
#include "prepare/sheet_list.h"
#include "prepare/text_list.h"
#include "sheets/csv/csv_book.h"
#include "sheets/file_content.h"

namespace kestrin {
namespace {

using sheets::ContentKind;

// The first line holding anything but white space, of the text's start.
std::string_view FirstLine(std::string_view text) {
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    const std::string_view line = Trim(text.substr(0, end));
    if (!line.empty()) return line;
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return {};
}

// A sheet Excel saved as "Unicode Text": UTF-16 (here any wide text), tabs
// between its fields, and no semicolon a payee line would have. One-byte
// text of that shape stays a text list, which LoadTextListFile refuses as
// looking like a .csv: the clerk is told to name it so rather than have a
// table guessed from it.
bool IsUnicodeText(const sheets::FileContent& content) {
  const std::string_view line = FirstLine(content.head);
  return content.encoding != TextEncoding::kUtf8OrWindows1252 &&
         line.find('\t') != std::string_view::npos && line.find(';') == std::string_view::npos;
}

std::string_view SeparatedListName(char separator) {
  switch (separator) {
    case '\t':
      return "a tab-separated list";
    case ';':
      return "a semicolon-separated list";
    default:
      return "a comma-separated list";
  }
}

// How a file is read, and what to tell the user when its name said otherwise.
struct Plan {
  bool binary = false;  // neither text nor a workbook: refused
  bool text_list = false;
  char separator = 0;          // for text read as a table; 0 for the first line's
  std::string_view described;  // empty when the name told the truth
};

Plan PlanFor(const sheets::FileContent& content, const ListKind& named) {
  Plan plan;
  if (content.kind == named.content) {
    plan.text_list = named.reader == ListReader::kText;
    if (plan.text_list && IsUnicodeText(content)) {
      plan.text_list = false;
      plan.separator = '\t';
      plan.described = SeparatedListName('\t');
    }
    return plan;
  }
  switch (content.kind) {
    case ContentKind::kText: {
      // Text saved under a workbook's name: a payee list when its first line
      // is one, otherwise a table, as a spreadsheet program opens it.
      const std::string_view first = FirstLine(content.head);
      if (IsPayeeLine(first)) {
        plan.text_list = true;
        plan.described = "a text list";
      } else {
        plan.described = SeparatedListName(sheets::CsvSeparatorOf(first));
      }
      return plan;
    }
    case ContentKind::kBinary:
      // Text with NUL bytes in it is read as the list its name says, a NUL
      // being a bad character like any other. No list is guessed from other
      // bytes that are no text; under a workbook's name the reader the name
      // picks says what is wrong.
      if (named.content == ContentKind::kText && !content.text_with_nuls) {
        plan.binary = true;
      } else {
        plan.text_list = named.reader == ListReader::kText;
      }
      return plan;
    case ContentKind::kZip:
      return plan;  // the reader the name picks says what is wrong
    case ContentKind::kXls:
    case ContentKind::kXlsx:
    case ContentKind::kOds:
    case ContentKind::kHtml:
    case ContentKind::kSpreadsheetXml:
      plan.described = sheets::DescribeContent(content.kind);
      return plan;
  }
  return plan;
}

}  // namespace

bool IsPayeeLine(std::string_view line) {
  const std::size_t first = line.find(';');
  if (first == std::string_view::npos || line.find(';', first + 1) == std::string_view::npos) {
    return false;
  }
  // One character: a byte, or the bytes of one UTF-8 character.
  const std::string_view type = Trim(line.substr(0, first));
  return type.size() == 1 || (type.size() <= 4 && static_cast<unsigned char>(type[0]) >= 0xC0 &&
                              std::all_of(type.begin() + 1, type.end(), [](char c) {
                                return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
                              }));
}

std::variant<LoadedList, Failure> LoadListFile(const std::string& path,
                                               const std::string& file_name, const ListKind& named,
                                               const ListLimits& limits, const FileSystem& fs,
                                               PasswordPrompt* passwords, ProgressSink& progress) {
  auto identified = sheets::IdentifyFile(path, {}, fs);
  if (auto* failure = std::get_if<Failure>(&identified)) {
    return OfFile(*failure, "read", path);
  }
  const sheets::FileContent& content = std::get<sheets::FileContent>(identified);
  const Plan plan = PlanFor(content, named);

  if (plan.binary) {
    return FileFailure("read", path,
                       "not a " + std::string(named.label) + " (it holds binary data, not text)");
  }
  LoadedList list{PayeeRows(limits), {}};
  if (!plan.described.empty()) list.read_as = std::string(plan.described) + " named " + file_name;
  list.text_list = plan.text_list;
  if (plan.text_list) {
    auto reading = LoadTextListFile(path, list.rows, fs, content.encoding, progress);
    if (auto* failure = std::get_if<Failure>(&reading)) return *failure;
    list.blank_rows = std::get<TextListReading>(reading).blank_lines;
    return list;
  }
  auto reading = LoadSheetList(path, list.rows, content, plan.separator, passwords, progress);
  if (auto* failure = std::get_if<Failure>(&reading)) return *failure;
  list.blank_rows = std::get<SheetListReading>(reading).blank_rows;
  list.columns = std::move(std::get<SheetListReading>(reading).columns);
  return list;
}

}  // namespace kestrin
