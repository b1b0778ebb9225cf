#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "common/failure.h"
#include "common/system/file_system.h"
#include "common/text/text_encoding.h"
#include "sheets/book.h"

namespace kestrin::sheets {

// What a list file holds, told by its bytes as Excel and LibreOffice tell it,
// whatever its name says.
enum class ContentKind {
  kXls,             // a compound file, or the records of an Excel 2.x-4.0 file
  kXlsx,            // a zip package with [Content_Types].xml
  kOds,             // a zip package whose mimetype is an OpenDocument one
  kZip,             // a zip archive that says neither (damaged, or no workbook)
  kHtml,            // a web page, as "Excel" exports of web and ERP systems are
  kSpreadsheetXml,  // Excel 2003's XML Spreadsheet, which is not read
  kText,            // characters: a payee list or a table of text
  kBinary,          // none of these
};

struct FileContent {
  ContentKind kind = ContentKind::kText;
  TextEncoding encoding = TextEncoding::kUtf8OrWindows1252;  // of text and web pages
  // The start of a text's characters as UTF-8 (up to kHeadBytes of the file),
  // for telling a payee list from a table by its first lines.
  std::string head;
  std::uint64_t size = 0;
  // kBinary only for NUL bytes in what is otherwise text, as a damaged or
  // padded export holds them; binary data has other control bytes too.
  bool text_with_nuls = false;
};

// How much of the start of a file its kind is told from.
inline constexpr std::size_t kHeadBytes = 8192;

// The kind of file whose first bytes (up to kHeadBytes) are `head`. A zip
// archive is kZip here: its parts, not its first bytes, say what it is.
FileContent IdentifyHead(std::string_view head);

// The kind of the file at `path`, a zip archive's by its parts; or why the
// file cannot be read (missing, a folder, not a regular file).
std::variant<FileContent, Failure> IdentifyFile(const std::string& path,
                                                const LoadOptions& options = {},
                                                const FileSystem& fs = RealFileSystem());

// What the content is, in a user's words: "an .xlsx workbook", "an HTML
// table", "a text".
std::string_view DescribeContent(ContentKind kind);

}  // namespace kestrin::sheets
