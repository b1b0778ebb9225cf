#include "sheets/html_book.h"

#include <libxml/HTMLparser.h>
#include <libxml/parserInternals.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <mutex>
#include <optional>

#include "common/read_file.h"
#include "common/text_encoding.h"
#include "common/utf8.h"
#include "sheets/biff_text.h"
#include "sheets/html_table.h"

namespace kestrin::sheets {
namespace {

// Deeper than any page a program writes; a page of a million unclosed tags
// would otherwise make the parser's stack of open elements that large, and
// each stray closing tag search it.
constexpr int kMaxDepth = 256;

char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// The charset a page names near its start, in lower case: in a <meta> element
// (charset="..." or content="text/html; charset=...") or an XML declaration.
std::string DeclaredCharset(std::string_view bytes) {
  std::string head(bytes.substr(0, 4096));
  for (char& c : head) c = Lower(c);
  std::size_t at = head.find("charset");
  std::size_t skip = 7;
  if (at == std::string::npos && head.starts_with("<?xml")) {
    at = head.find("encoding");
    skip = 8;
  }
  if (at == std::string::npos) return {};
  at += skip;
  while (at < head.size() && (head[at] == ' ' || head[at] == '=' || head[at] == '"' ||
                              head[at] == '\'' || head[at] == '\t')) {
    ++at;
  }
  std::size_t end = at;
  while (end < head.size() && (std::isalnum(static_cast<unsigned char>(head[end])) ||
                               std::strchr("-_.:", head[end]) != nullptr)) {
    ++end;
  }
  return head.substr(at, end - at);
}

// The Windows code page a charset name stands for, 0 for none known; 1252 for
// the names the HTML standard reads as Windows-1252.
std::uint16_t CodePageOf(const std::string& charset) {
  static constexpr std::pair<std::string_view, std::uint16_t> kNames[] = {
      {"windows-1252", 1252}, {"cp1252", 1252},     {"x-cp1252", 1252},   {"iso-8859-1", 1252},
      {"iso8859-1", 1252},    {"iso_8859-1", 1252}, {"latin1", 1252},     {"l1", 1252},
      {"us-ascii", 1252},     {"ascii", 1252},      {"windows-874", 874}, {"tis-620", 874},
      {"shift_jis", 932},     {"sjis", 932},        {"windows-31j", 932}, {"gbk", 936},
      {"gb2312", 936},        {"big5", 950},        {"euc-kr", 949},      {"ks_c_5601-1987", 949}};
  for (const auto& [name, id] : kNames) {
    if (charset == name) return id;
  }
  for (const std::string_view prefix : {"windows-125", "cp125"}) {
    if (charset.size() == prefix.size() + 1 && charset.starts_with(prefix) &&
        charset.back() >= '0' && charset.back() <= '8') {
      return static_cast<std::uint16_t>(1250 + (charset.back() - '0'));
    }
  }
  return 0;
}

struct ParseState {
  HtmlTable* table;
  int depth = 0;
  bool too_deep = false;
};

ParseState& StateOf(void* context) {
  return *static_cast<ParseState*>(static_cast<htmlParserCtxtPtr>(context)->_private);
}

void Stop(void* context) { xmlStopParser(static_cast<htmlParserCtxtPtr>(context)); }

void OnStart(void* context, const xmlChar* name, const xmlChar** attributes) {
  ParseState& state = StateOf(context);
  if (++state.depth > kMaxDepth) {
    state.too_deep = true;
    Stop(context);
    return;
  }
  state.table->Start(reinterpret_cast<const char*>(name),
                     reinterpret_cast<const char* const*>(attributes));
  if (state.table->done()) Stop(context);
}

void OnEnd(void* context, const xmlChar* name) {
  ParseState& state = StateOf(context);
  --state.depth;
  state.table->End(reinterpret_cast<const char*>(name));
  if (state.table->done()) Stop(context);
}

void OnText(void* context, const xmlChar* text, int length) {
  ParseState& state = StateOf(context);
  state.table->Text(
      std::string_view(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length)));
  if (state.table->done()) Stop(context);
}

// Scripts and style sheets are not shown, and neither are the parser's
// complaints about the page.
void Ignore(void*, const xmlChar*, int) {}
void IgnoreError(void*, xmlErrorPtr) {}

std::optional<Failure> ParsePage(const std::string& text, HtmlTable& table) {
  static std::once_flag initialised;
  std::call_once(initialised, [] { xmlInitParser(); });
  htmlParserCtxtPtr context =
      htmlCreateMemoryParserCtxt(text.data(), static_cast<int>(text.size()));
  if (context == nullptr) return Failure{"out of memory"};
  htmlCtxtUseOptions(context, HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING |
                                  HTML_PARSE_NONET | HTML_PARSE_NOIMPLIED | HTML_PARSE_NODEFDTD |
                                  HTML_PARSE_IGNORE_ENC);
  // The page is UTF-8 already, whatever its <meta> says.
  xmlSwitchEncoding(context, XML_CHAR_ENCODING_UTF8);
  ParseState state{&table};
  context->_private = &state;
  htmlSAXHandler* sax = context->sax;
  std::memset(sax, 0, sizeof *sax);
  sax->initialized = XML_SAX2_MAGIC;  // so that serror below receives the errors
  sax->startElement = OnStart;
  sax->endElement = OnEnd;
  sax->characters = OnText;
  sax->ignorableWhitespace = OnText;
  sax->cdataBlock = Ignore;
  sax->serror = IgnoreError;
  htmlParseDocument(context);
  if (context->myDoc != nullptr) xmlFreeDoc(context->myDoc);
  htmlFreeParserCtxt(context);
  if (state.too_deep) {
    return Failure{"the page is damaged (its elements nest more than " + std::to_string(kMaxDepth) +
                   " deep)"};
  }
  return table.failure;
}

}  // namespace

std::string DecodePage(std::string_view bytes) {
  const DetectedEncoding detected = DetectTextEncoding(bytes);
  bytes.remove_prefix(detected.mark_length);
  std::string text;
  if (detected.encoding != TextEncoding::kUtf8OrWindows1252) {
    text = DecodeText(bytes, detected.encoding);
  } else if (detected.mark_length > 0) {
    text = Utf8FromUtf8OrWindows1252(bytes);
  } else {
    const std::uint16_t code_page = CodePageOf(DeclaredCharset(bytes));
    if (code_page == 1252) {
      text.reserve(bytes.size());
      for (const char b : bytes)
        AppendUtf8(text, Windows1252Character(static_cast<std::uint8_t>(b)));
    } else if (code_page != 0) {
      CodePage(code_page).Decode(bytes, text);
    } else {
      // No charset, UTF-8 or one not known: as other text files are read.
      text = Utf8FromUtf8OrWindows1252(bytes);
    }
  }
  // A NUL would end the page early for the parser; a browser shows nothing.
  std::replace(text.begin(), text.end(), '\0', ' ');
  return text;
}

std::optional<Failure> HtmlBook::Load(const std::string& path) {
  auto bytes =
      ReadWholeFile(path, RealFileSystem(), std::min(options_.max_total_bytes, kMaxPageBytes));
  if (auto* failure = std::get_if<Failure>(&bytes)) return ReasonAlone(*failure, path);
  const std::string text = DecodePage(std::get<std::string>(bytes));
  std::get<std::string>(bytes).clear();
  std::get<std::string>(bytes).shrink_to_fit();
  if (text.size() > kMaxPageBytes) return Failure{"the page is too large"};

  HtmlTable table(options_.columns, options_.max_part_bytes);
  if (auto failure = ParsePage(text, table)) return failure;
  if (!table.has_table()) return Failure{"the page holds no table"};
  first_sheet_ = table.TakeSheet();
  return std::nullopt;
}

}  // namespace kestrin::sheets
