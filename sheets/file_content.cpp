#include "sheets/file_content.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>

#include "common/failure.h"
#include "common/text/utf8.h"
#include "sheets/container/zip_package.h"
#include "sheets/little_endian.h"
#include "sheets/ods/ods_book.h"

namespace kestrin::sheets {
namespace {

constexpr std::string_view kCompoundSignature = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";

// Excel 2.x-4.0 files are their records alone, starting with a BOF record
// (and a few programs write BIFF5-8 records so, without a compound file
// around them). Its length is the one its version gives it (4, 6, 8 or 16
// bytes) or, from writers that do not keep to it, another of 4 to 16 bytes,
// which LibreOffice reads too.
bool StartsWithBof(std::string_view head) {
  if (head.size() < 8) return false;
  const std::uint16_t type = Le16(head.data());
  const std::uint16_t length = Le16(head.data() + 2);
  const bool bof = type == 0x0009 || type == 0x0209 || type == 0x0409 || type == 0x0809;
  return bof && length >= 4 && length <= 16;
}

bool StartsWithZip(std::string_view head) {
  return head.starts_with("PK\x03\x04") || head.starts_with("PK\x05\x06") ||
         head.starts_with("PK\x07\x08");
}

char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (Lower(text[i]) != prefix[i]) return false;
  }
  return true;
}

bool IsMarkupSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// The elements a web page starts with, and those an "Excel" export of a web
// system writes bare, without <html> around them.
constexpr std::array<std::string_view, 28> kPageElements = {
    "html", "head", "body", "table", "meta", "title",  "style", "link", "script", "base",
    "div",  "p",    "br",   "hr",    "font", "center", "span",  "form", "b",      "h1",
    "h2",   "h3",   "h4",   "tr",    "td",   "th",     "thead", "tbody"};

// What markup at the start of `text` is: a web page, Excel 2003's XML
// Spreadsheet, or neither (kText). Declarations, processing instructions and
// comments before the first element are passed over.
ContentKind KindOfMarkup(std::string_view text) {
  for (;;) {
    while (!text.empty() && IsMarkupSpace(text.front())) text.remove_prefix(1);
    if (!text.starts_with('<')) return ContentKind::kText;
    std::string_view close;
    if (text.starts_with("<!--")) {
      close = "-->";
    } else if (text.starts_with("<?")) {
      if (text.find("progid=\"Excel.Sheet\"") < text.find("?>")) {
        return ContentKind::kSpreadsheetXml;
      }
      close = "?>";
    } else if (StartsWithNoCase(text, "<!doctype")) {
      std::string_view rest = text.substr(9);
      while (!rest.empty() && IsMarkupSpace(rest.front())) rest.remove_prefix(1);
      if (StartsWithNoCase(rest, "html")) return ContentKind::kHtml;
      close = ">";
    } else {
      std::size_t end = 1;
      while (end < text.size() && std::isalnum(static_cast<unsigned char>(text[end]))) ++end;
      std::string name(text.substr(1, end - 1));
      for (char& c : name) c = Lower(c);
      if (name == "workbook" || name == "ss:workbook") return ContentKind::kSpreadsheetXml;
      for (const std::string_view element : kPageElements) {
        if (name == element) return ContentKind::kHtml;
      }
      return ContentKind::kText;
    }
    const std::size_t at = text.find(close);
    if (at == std::string_view::npos) return ContentKind::kText;
    text.remove_prefix(at + close.size());
  }
}

// Text has no NUL, and hardly any other control character but the white
// space ones (and the end-of-file mark some old programs leave).
struct TextCheck {
  bool nul = false;
  bool few_controls = true;  // NUL aside
};

TextCheck CheckText(std::string_view text) {
  TextCheck check;
  std::size_t controls = 0;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == 0) {
      check.nul = true;
    } else if (byte < 0x20 && (byte < 0x09 || byte > 0x0D) && byte != 0x1A && byte != 0x1B) {
      ++controls;
    }
  }
  check.few_controls = controls * 100 <= text.size();
  return check;
}

// The head's characters as UTF-8; a character the head cuts off is left out.
std::string DecodeHead(std::string_view head, TextEncoding encoding, bool whole_file) {
  if (encoding != TextEncoding::kUtf8OrWindows1252) {
    std::string out;
    WideTextDecoder decoder(encoding);
    decoder.Decode(head, out);
    if (whole_file) decoder.Finish(out);
    return out;
  }
  if (!whole_file) {
    // A UTF-8 character cut at the end would make the head look like
    // Windows-1252; the text ends at the last whole line instead.
    const std::size_t line_end = head.rfind('\n');
    if (line_end != std::string_view::npos) head = head.substr(0, line_end + 1);
  }
  return Utf8FromUtf8OrWindows1252(head);
}

// An .xlsx or an .ods by the parts of the package; kZip when it opens as
// neither, which the extension then decides.
ContentKind KindOfPackage(const ByteSource& source, const LoadOptions& options) {
  // The reader reads the package from these same bytes.
  auto bytes = source.Whole(kMaxInputBytes);
  if (!std::holds_alternative<std::string_view>(bytes)) return ContentKind::kZip;
  auto opened = ZipPackage::Open(std::get<std::string_view>(bytes), options);
  if (!std::holds_alternative<std::unique_ptr<ZipPackage>>(opened)) return ContentKind::kZip;
  ZipPackage& package = *std::get<std::unique_ptr<ZipPackage>>(opened);
  if (package.Has("[Content_Types].xml")) return ContentKind::kXlsx;
  if (package.Has("mimetype")) {
    const auto media_type = ReadMediaType(package);
    const auto* type = std::get_if<std::string>(&media_type);
    if (type != nullptr && type->starts_with("application/vnd.oasis.opendocument.")) {
      return ContentKind::kOds;
    }
  }
  return ContentKind::kZip;
}

}  // namespace

FileContent IdentifyHead(std::string_view head) {
  FileContent content;
  content.size = head.size();
  if (head.empty()) return content;
  if (head.starts_with(kCompoundSignature) || StartsWithBof(head)) {
    content.kind = ContentKind::kXls;
    return content;
  }
  if (StartsWithZip(head)) {
    content.kind = ContentKind::kZip;
    return content;
  }
  const DetectedEncoding detected = DetectTextEncoding(head);
  content.encoding = detected.encoding;
  content.head =
      DecodeHead(head.substr(detected.mark_length), detected.encoding, head.size() < kHeadBytes);
  const TextCheck check = CheckText(content.head);
  if (check.nul && check.few_controls) {
    // A web page with a stray NUL byte is still a page: its markup tells
    // before its bytes are called binary.
    const ContentKind markup = KindOfMarkup(content.head);
    if (markup != ContentKind::kText) {
      content.kind = markup;
      return content;
    }
  }
  if (check.nul || !check.few_controls) {
    content.kind = ContentKind::kBinary;
    content.text_with_nuls = check.few_controls;
    content.encoding = TextEncoding::kUtf8OrWindows1252;
    content.head.clear();
    return content;
  }
  content.kind = KindOfMarkup(content.head);
  return content;
}

std::variant<FileContent, Failure> IdentifyContent(const ByteSource& source,
                                                   const LoadOptions& options) {
  std::string head;
  if (auto failure = source.Append(0, kHeadBytes, head)) return *failure;
  FileContent content = IdentifyHead(head);
  content.size = source.size();
  if (content.kind == ContentKind::kZip) content.kind = KindOfPackage(source, options);
  if (content.kind == ContentKind::kXls && head.starts_with(kCompoundSignature)) {
    // Office keeps a password-protected .xlsx inside a compound file, which
    // the .xlsx reader decrypts. A directory that cannot be read is the .xls
    // reader's to tell of.
    auto parsed = CompoundFile::Parse(source);
    if (auto* file = std::get_if<CompoundFile>(&parsed)) {
      if (file->HasStream("EncryptedPackage")) {
        content.kind = ContentKind::kXlsx;
        content.encrypted_package = true;
      }
      content.compound = std::move(*file);
    }
  }
  return content;
}

std::string_view DescribeContent(ContentKind kind) {
  switch (kind) {
    case ContentKind::kXls:
      return "an .xls workbook";
    case ContentKind::kXlsx:
      return "an .xlsx workbook";
    case ContentKind::kOds:
      return "an .ods workbook";
    case ContentKind::kZip:
      return "a zip archive";
    case ContentKind::kHtml:
      return "an HTML table";
    case ContentKind::kSpreadsheetXml:
      return "an Excel 2003 XML spreadsheet";
    case ContentKind::kText:
      return "a text";
    case ContentKind::kBinary:
      break;
  }
  return "a file of another kind";
}

}  // namespace kestrin::sheets
