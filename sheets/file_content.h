#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "common/failure.h"
#include "common/input/byte_source.h"
#include "common/input/input_file.h"
#include "common/text/text_encoding.h"
#include "sheets/book.h"
#include "sheets/container/compound_file.h"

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
  // kXlsx only: a password-protected .xlsx, its package encrypted inside a
  // compound file.
  bool encrypted_package = false;
  // A compound file's header, sector table and directory, read to tell an
  // .xls from an encrypted .xlsx; its reader takes its streams from them.
  std::optional<CompoundFile> compound = std::nullopt;
};

// The kind of file whose first bytes (up to kHeadBytes) are `head`. A zip
// archive is kZip here: its parts, not its first bytes, say what it is.
FileContent IdentifyHead(std::string_view head);

// The kind of the file whose bytes `source` holds (its first kHeadBytes, a
// zip archive's by its parts, a compound file's by its streams); or why they
// cannot be read, the reason alone. A zip archive is read whole for its
// parts, a compound file's directory where it lies: the reader goes on from
// there (ReadBook).
std::variant<FileContent, Failure> IdentifyContent(const ByteSource& source,
                                                   const LoadOptions& options = {});

// What the content is, in a user's words: "an .xlsx workbook", "an HTML
// table", "a text".
std::string_view DescribeContent(ContentKind kind);

}  // namespace kestrin::sheets
