#include "sheets/xml/fast_xml.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <utility>

#include "common/input/input_limits.h"
#include "common/text/text.h"
#include "common/text/utf8.h"

namespace kestrin::sheets {
namespace {

constexpr const char* kInvalid = "not well-formed (invalid token)";

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// What each byte may end: a tag's name, an attribute's name. One table look-up
// a byte instead of a chain of comparisons.
enum Ends : std::uint8_t { kEndsTagName = 1, kEndsAttributeName = 2 };

constexpr std::array<std::uint8_t, 256> kEnds = [] {
  std::array<std::uint8_t, 256> table{};
  for (const char c : {' ', '\t', '\n', '\r', '>', '/'}) {
    table[static_cast<unsigned char>(c)] = kEndsTagName | kEndsAttributeName;
  }
  table['='] = kEndsAttributeName;
  table['<'] = kEndsAttributeName;
  return table;
}();

bool Ends(char c, std::uint8_t what) { return (kEnds[static_cast<unsigned char>(c)] & what) != 0; }

bool Holds(std::string_view raw, char c) {
  return std::memchr(raw.data(), c, raw.size()) != nullptr;
}

enum class Where { kText, kAttribute };

// Appends the character reference or predefined entity `name` (between "&"
// and ";"); the error text when there is none such.
std::optional<std::string> AppendReference(std::string_view name, std::string& out) {
  if (name == "lt") {
    out += '<';
  } else if (name == "gt") {
    out += '>';
  } else if (name == "amp") {
    out += '&';
  } else if (name == "quot") {
    out += '"';
  } else if (name == "apos") {
    out += '\'';
  } else if (name.size() >= 2 && name[0] == '#') {
    const bool hex = name[1] == 'x';
    const std::string_view digits = name.substr(hex ? 2 : 1);
    std::uint32_t code = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
        code == 0 || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)) {
      return std::string("reference to invalid character number");
    }
    AppendUtf8(out, code);
  } else {
    return std::string("undefined entity");
  }
  return std::nullopt;
}

// Appends `raw` with its references decoded and its line ends as XML reads
// them: CR LF and a lone CR are one LF in text; in an attribute value every
// line end and tab is a space. A CR written as a reference stays a CR.
std::optional<std::string> Decode(std::string_view raw, std::string& out, Where where) {
  const char line_end = where == Where::kText ? '\n' : ' ';
  for (std::size_t at = 0; at < raw.size(); ++at) {
    const char c = raw[at];
    if (c == '&') {
      const std::size_t semi = raw.find(';', at);
      if (semi == std::string_view::npos) return std::string(kInvalid);
      if (auto error = AppendReference(raw.substr(at + 1, semi - at - 1), out)) return error;
      at = semi;
    } else if (c == '\r') {
      if (at + 1 < raw.size() && raw[at + 1] == '\n') ++at;
      out += line_end;
    } else if (where == Where::kAttribute && (c == '\n' || c == '\t')) {
      out += ' ';
    } else {
      out += c;
    }
  }
  return std::nullopt;
}

// Whether any byte of the eight in `word` is `c`: one test for eight bytes.
bool WordHolds(std::uint64_t word, char c) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kHighs = 0x8080808080808080u;
  const std::uint64_t x = word ^ (kOnes * static_cast<unsigned char>(c));
  return ((x - kOnes) & ~x & kHighs) != 0;
}

// Eight bytes at a time: texts and values are mostly a few bytes long, where
// a memchr for each special byte costs more than the bytes.
bool NeedsDecoding(std::string_view raw, Where where) {
  const auto special = [where](char c) {
    return c == '&' || c == '\r' || (where == Where::kAttribute && (c == '\n' || c == '\t'));
  };
  std::size_t at = 0;
  for (; at + 8 <= raw.size(); at += 8) {
    std::uint64_t word;
    std::memcpy(&word, raw.data() + at, sizeof word);
    if (WordHolds(word, '&') || WordHolds(word, '\r')) return true;
    if (where == Where::kAttribute && (WordHolds(word, '\n') || WordHolds(word, '\t'))) {
      return true;
    }
  }
  for (; at < raw.size(); ++at) {
    if (special(raw[at])) return true;
  }
  return false;
}

// The error of a token at the start of `token` that is longer than any may be.
std::string TooLong(std::string_view token) {
  const std::string_view kind = token.starts_with("<!--")        ? "a comment"
                                : token.starts_with("<![CDATA[") ? "a CDATA section"
                                : token.starts_with("<?")        ? "a processing instruction"
                                : token.starts_with("<!")        ? "a declaration"
                                : token.starts_with("<")         ? "a tag"
                                                                 : "a text";
  return std::string(kind) + " of more than " + ByteSize(kMaxXmlTokenBytes) +
         ", the most one tag or text may hold";
}

// Where a search for `terminator` goes on in a token of which `searched`
// bytes were searched before: a terminator may straddle that point.
std::size_t SearchFrom(std::size_t searched, std::size_t least, std::string_view terminator) {
  return std::max(least, searched < terminator.size() ? 0 : searched - (terminator.size() - 1));
}

}  // namespace

bool FastXmlScanner::ReadsEncodingOf(std::string_view first) {
  if (first.size() >= 2 &&
      ((first[0] == '\xFE' && first[1] == '\xFF') || (first[0] == '\xFF' && first[1] == '\xFE'))) {
    return false;
  }
  // UTF-16 without a mark still starts with "<" and a zero byte.
  if (first.size() >= 2 && (first[0] == '\0' || first[1] == '\0')) return false;
  if (first.substr(0, 3) == kUtf8ByteOrderMark) first.remove_prefix(3);
  if (first.substr(0, 5) != "<?xml") return true;
  const std::size_t end = first.find("?>");
  const std::string_view declaration = first.substr(0, end);
  const std::size_t at = declaration.find("encoding");
  if (at == std::string_view::npos) return true;
  const std::size_t quote = declaration.find_first_of("\"'", at);
  if (quote == std::string_view::npos) return false;
  const std::size_t close = declaration.find(declaration[quote], quote + 1);
  if (close == std::string_view::npos) return false;
  std::string name(declaration.substr(quote + 1, close - quote - 1));
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name == "utf-8" || name == "utf8";
}

// Scans the tag at `p` (just past its "<") and hands it to the handler.
// Returns where scanning goes on, or null when the tag is not complete yet;
// `error` is set when it is not well formed.
char* FastXmlScanner::Tag(char* p, char* end, std::optional<std::string>& error) {
  const bool closing = p < end && *p == '/';
  if (closing) ++p;
  const char* name_begin = p;
  const char* local_begin = p;
  while (p < end && !Ends(*p, kEndsTagName)) {
    if (*p == ':') local_begin = p + 1;
    ++p;
  }
  if (p >= end) return nullptr;
  const std::string_view name(name_begin, static_cast<std::size_t>(p - name_begin));
  const std::string_view local(local_begin, static_cast<std::size_t>(p - local_begin));
  if (name.empty()) {
    error = kInvalid;
    return nullptr;
  }
  if (closing) return CloseTag(p, end, name, local, error);
  if (open_lengths_.empty() && had_root_) {
    error = "junk after document element";
    return nullptr;
  }
  bool empty_element = false;
  p = ScanAttributes(p, end, &empty_element, error);
  if (p == nullptr || !TerminateAttributes(error)) return nullptr;

  had_root_ = true;
  handler_.Start(local, attributes_.data());
  if (empty_element) {
    handler_.End(local);
  } else {
    open_names_.append(name);
    open_lengths_.push_back(name.size());
  }
  return p;
}

char* FastXmlScanner::CloseTag(char* p, char* end, std::string_view name, std::string_view local,
                               std::optional<std::string>& error) {
  while (p < end && IsSpace(*p)) ++p;
  if (p >= end) return nullptr;
  if (*p != '>') {
    error = kInvalid;
    return nullptr;
  }
  if (open_lengths_.empty() ||
      std::string_view(open_names_).substr(open_names_.size() - open_lengths_.back()) != name) {
    error = "mismatched tag";
    return nullptr;
  }
  open_names_.resize(open_names_.size() - open_lengths_.back());
  open_lengths_.pop_back();
  handler_.End(local);
  return p + 1;
}

// Finds the attributes up to the tag's end, in place, into found_.
char* FastXmlScanner::ScanAttributes(char* p, char* end, bool* empty_element,
                                     std::optional<std::string>& error) {
  const auto invalid = [&]() -> char* {
    error = kInvalid;
    return nullptr;
  };
  found_.clear();
  for (;;) {
    while (p < end && IsSpace(*p)) ++p;
    if (p >= end) return nullptr;
    if (*p == '>') return p + 1;
    if (*p == '/') {
      if (p + 1 >= end) return nullptr;
      if (p[1] != '>') return invalid();
      *empty_element = true;
      return p + 2;
    }
    Attribute attribute;
    attribute.name = p;
    while (p < end && !Ends(*p, kEndsAttributeName)) ++p;
    if (p >= end) return nullptr;
    if (p == attribute.name) return invalid();
    attribute.name_end = p;
    while (p < end && IsSpace(*p)) ++p;
    if (p >= end) return nullptr;
    if (*p != '=') return invalid();
    ++p;
    while (p < end && IsSpace(*p)) ++p;
    if (p >= end) return nullptr;
    const char quote = *p;
    if (quote != '"' && quote != '\'') return invalid();
    attribute.value = ++p;
    // Most values are a cell reference or a number: a few bytes, looked at
    // one by one, before a memchr is worth its call.
    attribute.decode = false;
    for (const char* const short_end = std::min(end, p + 16); p < short_end && *p != quote; ++p) {
      attribute.decode |= (*p == '&') | (*p == '\r') | (*p == '\n') | (*p == '\t');
    }
    if (p == end || *p != quote) {
      char* const rest = p;
      p = static_cast<char*>(std::memchr(p, quote, static_cast<std::size_t>(end - p)));
      if (p == nullptr) return nullptr;
      attribute.decode |= NeedsDecoding(std::string_view(rest, static_cast<std::size_t>(p - rest)),
                                        Where::kAttribute);
    }
    attribute.value_end = p;
    ++p;
    found_.push_back(attribute);
  }
}

// The tag is complete: its names and values are terminated in place by NULs
// over the "=" and the closing quote; the few values that hold references or
// line ends are decoded into decoded_ instead.
bool FastXmlScanner::TerminateAttributes(std::optional<std::string>& error) {
  attributes_.clear();
  std::size_t decoded = 0;
  for (const Attribute& a : found_) decoded += a.decode ? 1 : 0;
  // Sized before any c_str() is taken, so that none moves.
  if (decoded_.size() < decoded) decoded_.resize(decoded);
  decoded = 0;
  for (const Attribute& a : found_) {
    *a.name_end = '\0';
    const std::string_view raw(a.value, static_cast<std::size_t>(a.value_end - a.value));
    attributes_.push_back(a.name);
    if (!a.decode) {
      *a.value_end = '\0';
      attributes_.push_back(a.value);
      continue;
    }
    std::string& text = decoded_[decoded++];
    text.clear();
    if (auto decode_error = Decode(raw, text, Where::kAttribute)) {
      error = std::move(decode_error);
      return false;
    }
    attributes_.push_back(text.c_str());
  }
  attributes_.push_back(nullptr);
  return true;
}

void FastXmlScanner::EmitText(std::string_view raw, std::optional<std::string>& error) {
  if (!NeedsDecoding(raw, Where::kText)) {
    handler_.Text(raw);
    return;
  }
  text_.clear();
  error = Decode(raw, text_, Where::kText);
  if (!error) handler_.Text(text_);
}

// False while the first bytes may still turn out to be a byte-order mark.
bool FastXmlScanner::SkipByteOrderMark(bool last) {
  if (started_) return true;
  const std::string_view held(held_.get(), held_size_);
  const std::size_t seen = std::min(held.size(), kUtf8ByteOrderMark.size());
  if (held.substr(0, seen) == kUtf8ByteOrderMark.substr(0, seen)) {
    if (seen < kUtf8ByteOrderMark.size() && !last) return false;
    if (seen == kUtf8ByteOrderMark.size()) {
      std::memmove(held_.get(), held_.get() + seen, held_size_ - seen);
      held_size_ -= seen;
    }
  }
  started_ = true;
  return true;
}

// Text up to the next "<", which outside the root element may only be white
// space.
FastXmlScanner::Step FastXmlScanner::ScanText(std::string_view data, std::size_t at,
                                              std::size_t searched, bool last) {
  const std::size_t next = data.find('<', at + searched);
  if (next == std::string_view::npos && !last) return {at, true, {}};  // the text may go on
  const std::string_view raw =
      data.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at);
  if (open_lengths_.empty()) {
    for (char c : raw) {
      if (!IsSpace(c)) {
        return {at, false, std::string(had_root_ ? "junk after document element" : kInvalid)};
      }
    }
  } else {
    std::optional<std::string> error;
    EmitText(raw, error);
    if (error) return {at, false, std::move(error)};
  }
  return {next == std::string_view::npos ? data.size() : next, false, {}};
}

// A comment, a CDATA section, a declaration or a processing instruction at
// the start of `rest`: how many bytes it takes, or 0 when it is none of them.
FastXmlScanner::Step FastXmlScanner::ScanDeclaration(std::string_view rest, std::size_t searched,
                                                     bool last) {
  Step wait{0, true, {}};
  if (rest.substr(0, 4) == "<!--") {
    const std::size_t end = rest.find("-->", SearchFrom(searched, 4, "-->"));
    return end == std::string_view::npos ? wait : Step{end + 3, false, {}};
  }
  if (rest.substr(0, 9) == "<![CDATA[") {
    const std::size_t end = rest.find("]]>", SearchFrom(searched, 9, "]]>"));
    if (end == std::string_view::npos) return wait;
    if (open_lengths_.empty()) return {0, false, std::string(kInvalid)};
    const std::string_view raw = rest.substr(9, end - 9);
    if (Holds(raw, '\r')) {
      text_.clear();
      // No references in CDATA: only the line ends change.
      for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
        text_ += raw[i] == '\r' ? '\n' : raw[i];
      }
      handler_.Text(text_);
    } else {
      handler_.Text(raw);
    }
    return {end + 3, false, {}};
  }
  if (rest.size() < 9 && !last && std::string_view("<![CDATA[").substr(0, rest.size()) == rest) {
    return wait;  // cannot tell yet
  }
  if (rest.substr(0, 2) == "<!") {
    if (rest.size() < 9 && !last) return wait;
    if (rest.substr(0, 9) == "<!DOCTYPE") return {0, false, std::string(kDocumentType)};
    return {0, false, std::string(kInvalid)};
  }
  if (rest.substr(0, 2) == "<?") {
    const std::size_t end = rest.find("?>", SearchFrom(searched, 2, "?>"));
    return end == std::string_view::npos ? wait : Step{end + 2, false, {}};
  }
  return {0, false, {}};
}

std::optional<std::string> FastXmlScanner::ScanHeld(bool last) {
  if (!SkipByteOrderMark(last)) return std::nullopt;
  char* const begin = held_.get();
  char* const end = begin + held_size_;
  const std::string_view data(begin, held_size_);
  std::size_t at = 0;
  // Only the token that waited, now at the start, was searched before.
  std::size_t searched = std::exchange(searched_, 0);
  const auto waits = [&](std::size_t searched_now) {
    searched_ = searched_now;
    return true;
  };
  bool waiting = false;
  while (at < data.size() && !handler_.failure && !handler_.done) {
    if (data[at] != '<') {
      Step text = ScanText(data, at, searched, last);
      if (text.error) return text.error;
      if (text.wait) {
        waiting = waits(data.size() - at);
        break;
      }
      if (text.next - at > kMaxXmlTokenBytes) return TooLong(data.substr(at));
      at = text.next;
      searched = 0;
      continue;
    }
    // A comment, a CDATA section, a declaration or a processing instruction
    // starts "<!" or "<?"; everything else after a "<" is a tag.
    if (at + 1 < data.size() && (data[at + 1] == '!' || data[at + 1] == '?')) {
      Step declaration = ScanDeclaration(data.substr(at), searched, last);
      if (declaration.error) return declaration.error;
      if (declaration.wait) {
        waiting = waits(data.size() - at);
        break;
      }
      if (declaration.next > kMaxXmlTokenBytes) return TooLong(data.substr(at));
      at += declaration.next;
      searched = 0;
      continue;
    }
    if (!open_lengths_.empty()) {
      const std::size_t whole = handler_.ReadWhole(data.substr(at));
      if (whole > 0) {
        at += whole;
        searched = 0;
        continue;
      }
    }
    // A tag that waited is looked at again only once a ">" has come after
    // what was searched: before that it cannot be complete.
    if (searched > 0) {
      const std::size_t from = at + searched;
      if (std::memchr(begin + from, '>', data.size() - from) == nullptr) {
        waiting = waits(data.size() - at);
        break;
      }
    }
    std::optional<std::string> error;
    const char* next = Tag(begin + at + 1, end, error);
    // A tag is judged once its ">" has come: until then its bytes may still
    // be cut short, which makes another error.
    if (error && std::memchr(begin + at + 1, '>', data.size() - at - 1) != nullptr) return error;
    if (next == nullptr) {
      // The tag goes on past the bytes held (any ">" among them was inside
      // an attribute's value).
      waiting = waits(data.size() - at);
      break;
    }
    if (static_cast<std::size_t>(next - begin) - at > kMaxXmlTokenBytes) {
      return TooLong(data.substr(at));
    }
    at = static_cast<std::size_t>(next - begin);
    searched = 0;
  }
  // A token waiting for its end is held whole until it comes.
  if (waiting && data.size() - at > kMaxXmlTokenBytes) return TooLong(data.substr(at));
  if (handler_.done) {
    held_size_ = 0;
    return std::nullopt;
  }
  if (at > 0) std::memmove(begin, begin + at, held_size_ - at);
  held_size_ -= at;
  return std::nullopt;
}

char* FastXmlScanner::Buffer(std::size_t size) {
  if (held_capacity_ - held_size_ < size) {
    // Room for a token that waits and a whole piece after it: once grown,
    // the buffer holds every piece of the part.
    const std::size_t capacity = std::max(held_size_ + size, held_capacity_ * 2);
    auto grown = std::make_unique_for_overwrite<char[]>(capacity);
    if (held_size_ > 0) std::memcpy(grown.get(), held_.get(), held_size_);
    held_ = std::move(grown);
    held_capacity_ = capacity;
  }
  return held_.get() + held_size_;
}

std::optional<std::string> FastXmlScanner::Scan(std::size_t size) {
  held_size_ += size;
  return ScanHeld(false);
}

std::optional<std::string> FastXmlScanner::Feed(std::string_view piece) {
  if (!piece.empty()) std::memcpy(Buffer(piece.size()), piece.data(), piece.size());
  return Scan(piece.size());
}

std::optional<std::string> FastXmlScanner::Finish() {
  if (auto error = ScanHeld(true)) return error;
  if (handler_.failure || handler_.done) return std::nullopt;
  if (held_size_ > 0) return std::string("unclosed token");
  if (!open_lengths_.empty() || !had_root_) return std::string("no element found");
  return std::nullopt;
}

}  // namespace kestrin::sheets
