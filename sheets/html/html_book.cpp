#include "sheets/html/html_book.h"

#include <libxml/HTMLparser.h>
#include <libxml/parserInternals.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <mutex>
#include <optional>

#include "common/message_sink.h"
#include "common/text/text.h"
#include "common/text/text_encoding.h"
#include "common/text/utf8.h"
#include "sheets/code_page.h"
#include "sheets/html/html_table.h"

namespace kestrin::sheets {
namespace {

// Deeper than any page a program writes; a page of a million unclosed tags
// would otherwise make the parser's stack of open elements that large, and
// each stray closing tag search it.
constexpr int kMaxDepth = 256;

// The parser formats a message for each fault it finds in the page, which
// costs far more than reading the same bytes: a page with more faults than a
// sloppy export of a million rows has is refused rather than read for minutes.
constexpr std::uint64_t kMaxFaults = 1000000;

// libxml2 2.9 looks for an attribute among all the tag's attributes before
// it (n * n / 2 comparisons for a tag of n); a tag of a few thousand, or
// thousands of tags of hundreds, would take minutes. No real page comes near.
constexpr std::uint64_t kMaxAttributesInATag = 4096;
constexpr std::uint64_t kMaxAttributeWork = std::uint64_t{1} << 28;

bool IsTagSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// Whether the page's tags have few enough attributes for the parser: counts
// the attributes (white-space separated, quoted values passed over) of every
// start tag, without reading the page any further.
bool AttributesAreFew(std::string_view page) {
  std::uint64_t work = 0;
  for (std::size_t at = page.find('<'); at != std::string_view::npos; at = page.find('<', at)) {
    ++at;
    if (at >= page.size() || !std::isalpha(static_cast<unsigned char>(page[at]))) continue;
    std::uint64_t attributes = 0;
    bool in_space = false;
    while (at < page.size() && page[at] != '>') {
      const char c = page[at];
      if (c == '"' || c == '\'') {
        const std::size_t close = page.find(c, at + 1);
        at = close == std::string_view::npos ? page.size() : close + 1;
        in_space = false;
        continue;
      }
      if (IsTagSpace(c)) {
        in_space = true;
      } else if (in_space && c != '=') {
        ++attributes;
        in_space = false;
      }
      ++at;
    }
    if (attributes > kMaxAttributesInATag) return false;
    work += attributes * attributes;
    if (work > kMaxAttributeWork) return false;
  }
  return true;
}

char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Whether the tag at `at` (just past its "<") is `name` ("table", "/table"),
// in any case, and not the start of a longer name.
bool IsTag(std::string_view page, std::size_t at, std::string_view name) {
  if (page.size() - at < name.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (Lower(page[at + i]) != name[i]) return false;
  }
  const std::size_t after = at + name.size();
  return after == page.size() || IsTagSpace(page[after]) || page[after] == '>' ||
         page[after] == '/';
}

// Whether the page ends inside its first table: the table is never closed by
// its end tag, and no end of the body or of the document follows it. That is
// how a page cut short looks; the parser would close the table itself and
// read the rows that came before the cut as if they were all.
bool EndsInsideTable(std::string_view page) {
  int depth = 0;
  bool opened = false;
  for (std::size_t at = page.find('<'); at != std::string_view::npos; at = page.find('<', at)) {
    ++at;
    if (page.substr(at, 3) == "!--") {
      const std::size_t end = page.find("-->", at + 3);
      if (end == std::string_view::npos) break;
      at = end + 3;
      continue;
    }
    if (IsTag(page, at, "table")) {
      opened = true;
      ++depth;
    } else if (opened && IsTag(page, at, "/table")) {
      if (--depth == 0) return false;
    } else if (opened && (IsTag(page, at, "/body") || IsTag(page, at, "/html"))) {
      return false;
    }
  }
  return opened;
}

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
  const LoadOptions* options = nullptr;
  std::size_t size = 0;  // the page's, as UTF-8
  int depth = 0;
  bool too_deep = false;
  std::uint64_t faults = 0;
  std::uint64_t ended = 0;  // elements
  std::optional<Failure> stopped = std::nullopt;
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

// How far into the page the parser is, in bytes.
std::size_t Parsed(void* context) {
  const xmlParserInputPtr input = static_cast<htmlParserCtxtPtr>(context)->input;
  if (input == nullptr || input->cur == nullptr || input->base == nullptr) return 0;
  return static_cast<std::size_t>(input->cur - input->base);
}

void OnEnd(void* context, const xmlChar* name) {
  ParseState& state = StateOf(context);
  --state.depth;
  state.table->End(reinterpret_cast<const char*>(name));
  if (state.table->done()) Stop(context);
  if (++state.ended % kProgressEvery == 0) {
    state.stopped = TellRead(*state.options, std::min(Parsed(context), state.size), state.size);
    if (state.stopped) Stop(context);
  }
}

void OnText(void* context, const xmlChar* text, int length) {
  ParseState& state = StateOf(context);
  state.table->Text(
      std::string_view(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length)));
  if (state.table->done()) Stop(context);
}

// Scripts and style sheets are not shown.
void Ignore(void*, const xmlChar*, int) {}

// The parser's complaints about the page are only counted.
void CountFault(void* context, xmlErrorPtr) {
  if (++StateOf(context).faults > kMaxFaults) Stop(context);
}

std::optional<Failure> ParsePage(std::string_view text, HtmlTable& table,
                                 const LoadOptions& options) {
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
  ParseState state{&table, &options, text.size()};
  context->_private = &state;
  htmlSAXHandler* sax = context->sax;
  std::memset(sax, 0, sizeof *sax);
  sax->initialized = XML_SAX2_MAGIC;  // so that serror below receives the errors
  sax->startElement = OnStart;
  sax->endElement = OnEnd;
  sax->characters = OnText;
  sax->ignorableWhitespace = OnText;
  sax->cdataBlock = Ignore;
  sax->serror = CountFault;
  htmlParseDocument(context);
  if (context->myDoc != nullptr) xmlFreeDoc(context->myDoc);
  htmlFreeParserCtxt(context);
  if (state.stopped) return state.stopped;
  if (state.too_deep) {
    return Failure{"the page is damaged (its elements nest more than " + std::to_string(kMaxDepth) +
                   " deep)"};
  }
  if (state.faults > kMaxFaults) {
    return Failure{"the page is damaged (more than " + GroupedCount(kMaxFaults) +
                   " faults in its markup)"};
  }
  return table.failure;
}

}  // namespace

std::string_view DecodePage(std::string_view bytes, std::string& decoded) {
  const DetectedEncoding detected = DetectTextEncoding(bytes);
  const std::string_view view = bytes.substr(detected.mark_length);
  const std::uint16_t code_page =
      detected.encoding == TextEncoding::kUtf8OrWindows1252 && detected.mark_length == 0
          ? CodePageOf(DeclaredCharset(view))
          : 0;
  if (detected.encoding != TextEncoding::kUtf8OrWindows1252) {
    decoded = DecodeText(view, detected.encoding);
  } else if (code_page == 1252) {
    decoded.reserve(view.size());
    for (const char b : view) {
      AppendUtf8(decoded, Windows1252Character(static_cast<std::uint8_t>(b)));
    }
  } else if (code_page != 0) {
    CodePage(code_page).Decode(view, decoded);
  } else if (IsValidUtf8(view)) {
    // UTF-8, named so, behind its mark or naming nothing: read as it is,
    // without a copy of a page that may be large, unless it holds a NUL.
    if (view.find('\0') == std::string_view::npos) return view;
    decoded = view;
  } else {
    decoded = Utf8FromUtf8OrWindows1252(view);  // as other text files are read
  }
  // A NUL would end the page early for the parser; a browser shows nothing.
  std::replace(decoded.begin(), decoded.end(), '\0', ' ');
  return decoded;
}

std::optional<Failure> HtmlBook::Load(const ByteSource& source) {
  auto bytes = source.Whole(std::min(options_.max_total_bytes, kMaxPageBytes));
  if (auto* failure = std::get_if<Failure>(&bytes)) return *failure;
  std::string decoded;
  const std::string_view text = DecodePage(std::get<std::string_view>(bytes), decoded);
  if (text.size() > kMaxPageBytes) {
    return Failure{"the page is too large (over " + ByteSize(kMaxPageBytes) + " as UTF-8)"};
  }

  if (!AttributesAreFew(text)) return Failure{"the page is damaged (tags of too many attributes)"};
  if (EndsInsideTable(text)) return Failure{"the page is truncated (it ends inside its table)"};

  HtmlTable table(options_.columns, options_.max_text_bytes);
  if (auto failure = ParsePage(text, table, options_)) return failure;
  if (auto stop = TellRead(options_, text.size(), text.size())) return stop;
  if (!table.has_table()) return Failure{"the page holds no table"};
  first_sheet_ = table.TakeSheet(options_.column_choice);
  return std::nullopt;
}

}  // namespace kestrin::sheets
