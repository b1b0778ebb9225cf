#include "prepare/list_file.h"

#include <algorithm>
#include <utility>

#include "common/text/text.h"
#include "prepare/sheet_list.h"
#include "prepare/text_list.h"
#include "sheets/csv/csv_book.h"
#include "sheets/file_content.h"
#include "sheets/read_book.h"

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

// How a list is read, decided once from what it holds and what its name
// says, and what to tell the user when its name said otherwise.
struct Reading {
  enum class How { kTextList, kSheet, kRefused } how = How::kSheet;
  sheets::BookReader reader = sheets::BookReader::kCsv;
  char separator = 0;          // for text read as a table; 0 for the first line's
  std::string refusal = {};    // kRefused: why, in the reader's words
  std::string_view described;  // empty when the name told the truth
};

// The reader of a sheet list, or why none reads it.
Reading SheetReading(const sheets::FileContent& content, const ListKind& named) {
  Reading reading;
  auto reader = sheets::ReaderFor(content, named.content, named.extension);
  if (auto* refusal = std::get_if<Failure>(&reader)) {
    reading.how = Reading::How::kRefused;
    reading.refusal = refusal->reason;
  } else {
    reading.reader = std::get<sheets::BookReader>(reader);
  }
  return reading;
}

Reading ReadingOf(const sheets::FileContent& content, const ListKind& named) {
  if (content.kind == named.content) {
    if (named.reader != ListReader::kText) return SheetReading(content, named);
    Reading reading;
    reading.how = Reading::How::kTextList;
    if (IsUnicodeText(content)) {
      reading.how = Reading::How::kSheet;
      reading.separator = '\t';
      reading.described = SeparatedListName('\t');
    }
    return reading;
  }
  switch (content.kind) {
    case ContentKind::kText: {
      // Text saved under a workbook's name: a payee list when its first line
      // is one, otherwise a table, as a spreadsheet program opens it.
      const std::string_view first = FirstLine(content.head);
      if (IsPayeeLine(first)) {
        Reading reading;
        reading.how = Reading::How::kTextList;
        reading.described = "a text list";
        return reading;
      }
      Reading reading = SheetReading(content, named);
      reading.described = SeparatedListName(sheets::CsvSeparatorOf(first));
      return reading;
    }
    case ContentKind::kBinary:
      // Text with NUL bytes in it is read as the list its name says, a NUL
      // being a bad character like any other. No list is guessed from other
      // bytes that are no text; under a workbook's name the reader the name
      // picks says what is wrong.
      if (named.content == ContentKind::kText && !content.text_with_nuls) {
        Reading reading;
        reading.how = Reading::How::kRefused;
        reading.refusal = "not a " + std::string(named.label) + " (it holds binary data, not text)";
        return reading;
      }
      if (named.reader == ListReader::kText) {
        Reading reading;
        reading.how = Reading::How::kTextList;
        return reading;
      }
      return SheetReading(content, named);
    case ContentKind::kZip:
      return SheetReading(content, named);  // the reader the name picks says what is wrong
    case ContentKind::kXls:
    case ContentKind::kXlsx:
    case ContentKind::kOds:
    case ContentKind::kHtml:
    case ContentKind::kSpreadsheetXml: {
      Reading reading = SheetReading(content, named);
      reading.described = sheets::DescribeContent(content.kind);
      return reading;
    }
  }
  return {};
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
  auto opened = InputFile::Open(path, fs);
  if (auto* failure = std::get_if<Failure>(&opened)) return *failure;
  return LoadList(*std::get<std::unique_ptr<InputFile>>(opened), file_name, named, limits,
                  passwords, progress);
}

std::variant<LoadedList, Failure> LoadList(const InputFile& file, const std::string& file_name,
                                           const ListKind& named, const ListLimits& limits,
                                           PasswordPrompt* passwords, ProgressSink& progress) {
  const std::string& path = file.path();
  auto identified = sheets::IdentifyContent(file);
  if (auto* failure = std::get_if<Failure>(&identified)) return OfFile(*failure, "read", path);
  const sheets::FileContent& content = std::get<sheets::FileContent>(identified);
  const Reading reading = ReadingOf(content, named);
  if (reading.how == Reading::How::kRefused) return FileFailure("read", path, reading.refusal);

  LoadedList list{PayeeRows(limits), {}};
  if (!reading.described.empty()) {
    list.read_as = std::string(reading.described) + " named " + file_name;
  }
  list.text_list = reading.how == Reading::How::kTextList;
  if (list.text_list) {
    auto read = LoadTextListFile(file, list.rows, content.encoding, progress);
    if (auto* failure = std::get_if<Failure>(&read)) return *failure;
    list.blank_rows = std::get<TextListReading>(read).blank_lines;
  } else {
    auto read = LoadSheetList(file, content, reading.reader, reading.separator, list.rows,
                              passwords, progress);
    if (auto* failure = std::get_if<Failure>(&read)) return *failure;
    list.blank_rows = std::get<SheetListReading>(read).blank_rows;
    list.columns = std::move(std::get<SheetListReading>(read).columns);
  }
  // The report records the SHA-256 of the bytes read, whatever the file
  // holds now.
  auto sha256 = file.Sha256();
  if (auto* failure = std::get_if<Failure>(&sha256)) return OfFile(*failure, "read", path);
  list.sha256 = std::move(std::get<std::string>(sha256));
  return list;
}

}  // namespace kestrin
