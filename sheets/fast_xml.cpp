/*
 * Reads UTF-8 XML as a stream and calls an XmlHandler for element starts, element ends and text.
 * Feed adds bytes to pending_, and Scan walks the finished tokens there, passes tags to Tag and
 * erases what it has used. A token that is cut off stays at the front and is scanned again from
 * its start with the next piece. The stack of open names and had_root_ carry the nesting from one
 * call to the next. Callers feed the pieces in order, stop at the first error and call Finish once
 * at the end.
 */
#include "sheets/fast_xml.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "common/utf8.h"

namespace kestrin::sheets {
namespace {

// The wording expat has for the same fault.
constexpr const char* kInvalid = "not well-formed (invalid token)";

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

bool FastXmlScanner::ReadsEncodingOf(std::string_view first) {
  if (first.size() >= 2 &&
      ((first[0] == '\xFE' && first[1] == '\xFF') || (first[0] == '\xFF' && first[1] == '\xFE'))) {
    return false;
  }
  if (first.substr(0, 3) == "\xEF\xBB\xBF") first.remove_prefix(3);
  if (first.substr(0, 5) != "<?xml") return true;
  // Without a "?>" in this piece, end is npos and the whole piece is taken as the declaration.
  const std::size_t end = first.find("?>");
  const std::string_view declaration = first.substr(0, end);
  const std::size_t at = declaration.find("encoding");
  // XML without a declared encoding or a UTF-16 mark is UTF-8 by default.
  if (at == std::string_view::npos) return true;
  const std::size_t quote = declaration.find_first_of("\"'", at);
  if (quote == std::string_view::npos) return false;
  const std::size_t close = declaration.find(declaration[quote], quote + 1);
  if (close == std::string_view::npos) return false;
  std::string name(declaration.substr(quote + 1, close - quote - 1));
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name == "utf-8" || name == "utf8";
}

// Appends to `out`, so the caller clears it first. `raw` must be a finished text or value, because
// a missing ";" is an error here and not a reason to wait. In a&lt;b the passes add a, then <,
// then b.
std::optional<std::string> FastXmlScanner::Decode(std::string_view raw, std::string& out) {
  std::size_t at = 0;
  for (;;) {
    const std::size_t amp = raw.find('&', at);
    out.append(raw.substr(at, amp == std::string_view::npos ? std::string_view::npos : amp - at));
    if (amp == std::string_view::npos) return std::nullopt;
    const std::size_t semi = raw.find(';', amp);
    if (semi == std::string_view::npos) return std::string(kInvalid);
    const std::string_view name = raw.substr(amp + 1, semi - amp - 1);
    if (name == "lt")
      out += '<';
    else if (name == "gt")
      out += '>';
    else if (name == "amp")
      out += '&';
    else if (name == "quot")
      out += '"';
    else if (name == "apos")
      out += '\'';
    else if (name.size() >= 2 && name[0] == '#') {
      const bool hex = name[1] == 'x';
      const std::string_view digits = name.substr(hex ? 2 : 1);
      std::uint32_t code = 0;
      const auto [end, error] =
          std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
      // The end test refuses trailing characters, as in &#65z;, and from_chars reports overflow.
      // Zero must not pass, since attribute values are handed on NUL-terminated; surrogates are
      // not characters.
      if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
          code == 0 || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)) {
        return std::string("reference to invalid character number");
      }
      AppendUtf8(out, code);
    } else {
      return std::string("undefined entity");
    }
    // Going on after the ";" means decoded characters are not read again: &amp;lt; gives the text
    // &lt; and not <.
    at = semi + 1;
  }
}

// Scans the tag at `p` (just past its "<") in one pass and hands it to the
// handler. Returns where scanning goes on, or null when the tag is not
// complete yet; `error` is set when it is not well formed. Attribute names
// and values are handed on in place, terminated by writing NULs over the
// "=" and the closing quote once the whole tag has been seen.
char* FastXmlScanner::Tag(char* p, char* end, std::optional<std::string>& error) {
  const auto invalid = [&]() -> char* {
    error = kInvalid;
    return nullptr;
  };
  const bool closing = p < end && *p == '/';
  if (closing) ++p;
  const char* name_begin = p;
  const char* local_begin = p;
  while (p < end && !IsSpace(*p) && *p != '>' && *p != '/') {
    // For x:row the handler gets the local name row, while nesting is checked with the full x:row.
    if (*p == ':') local_begin = p + 1;
    ++p;
  }
  // Null with `error` unset means that the tag may go on in the next piece.
  if (p >= end) return nullptr;
  const std::string_view name(name_begin, static_cast<std::size_t>(p - name_begin));
  const std::string_view local(local_begin, static_cast<std::size_t>(p - local_begin));
  if (name.empty()) return invalid();

  if (closing) {
    while (p < end && IsSpace(*p)) ++p;
    if (p >= end) return nullptr;
    if (*p != '>') return invalid();
    // The innermost name is the tail of open_names_: with "sheetrow" and lengths 5 and 3, it is
    // "row". The empty test must come first, as back() needs an element.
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
  if (open_lengths_.empty() && had_root_) {
    error = "junk after document element";
    return nullptr;
  }

  // Up to the end of this loop nothing is written to the buffer and the handler is not called, so
  // a cut tag can be scanned again from its start.
  found_.clear();
  bool empty_element = false;
  for (;;) {
    while (p < end && IsSpace(*p)) ++p;
    if (p >= end) return nullptr;
    if (*p == '>') {
      ++p;
      break;
    }
    if (*p == '/') {
      if (p + 1 >= end) return nullptr;
      if (p[1] != '>') return invalid();
      p += 2;
      empty_element = true;
      break;
    }
    Attribute attribute;
    attribute.name = p;
    while (p < end && *p != '=' && !IsSpace(*p) && *p != '>' && *p != '/' && *p != '<') ++p;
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
    // Looking for the same quote character lets a value hold ">" , "/" or the other kind of quote.
    p = static_cast<char*>(std::memchr(p, quote, static_cast<std::size_t>(end - p)));
    if (p == nullptr) return nullptr;
    attribute.value_end = p;
    ++p;
    found_.push_back(attribute);
  }

  // The tag is complete: terminate its attributes in place, decoding the
  // few values that hold references.
  attributes_.clear();
  std::size_t decoded = 0;
  for (const Attribute& a : found_) {
    if (std::memchr(a.value, '&', static_cast<std::size_t>(a.value_end - a.value)) != nullptr)
      ++decoded;
  }
  // Sized before any c_str() is taken: growing the vector in the loop below could move the strings
  // and leave earlier pointers dangling. It is not shrunk, so later tags reuse the strings.
  if (decoded_.size() < decoded) decoded_.resize(decoded);
  decoded = 0;
  for (const Attribute& a : found_) {
    *a.name_end = '\0';
    const std::string_view raw(a.value, static_cast<std::size_t>(a.value_end - a.value));
    attributes_.push_back(a.name);
    if (raw.find('&') == std::string_view::npos) {
      *a.value_end = '\0';
      attributes_.push_back(a.value);
    } else {
      std::string& text = decoded_[decoded++];
      text.clear();
      if (auto decode_error = Decode(raw, text)) {
        error = std::move(decode_error);
        return nullptr;
      }
      attributes_.push_back(text.c_str());
    }
  }
  // The list runs name, value, name, value and ends with this null; a tag without attributes gives
  // the null alone.
  attributes_.push_back(nullptr);

  had_root_ = true;
  // The pointers lead into pending_ and decoded_, which later tags and pieces overwrite, so a
  // handler must copy what it wants to keep.
  handler_.Start(local, attributes_.data());
  if (empty_element) {
    // An element like <c/> starts and ends at once and never enters the stack.
    handler_.End(local);
  } else {
    open_names_.append(name);
    open_lengths_.push_back(name.size());
  }
  return p;
}

std::optional<std::string> FastXmlScanner::Scan(bool last) {
  // Tag writes NULs into these same bytes but leaves the length alone, so the view holds until the
  // erase at the end.
  const std::string_view data = pending_;
  std::size_t at = 0;
  while (at < data.size() && !handler_.failure) {
    if (data[at] != '<') {
      const std::size_t next = data.find('<', at);
      // Waiting for the next "<" also keeps a reference such as &amp; from being decoded in
      // halves.
      if (next == std::string_view::npos && !last) break;  // the text may go on
      const std::string_view raw =
          data.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at);
      if (open_lengths_.empty()) {
        for (char c : raw) {
          if (!IsSpace(c)) return std::string(had_root_ ? "junk after document element" : kInvalid);
        }
      } else if (raw.find('&') == std::string_view::npos) {
        handler_.Text(raw);
      } else {
        text_.clear();
        if (auto error = Decode(raw, text_)) return error;
        handler_.Text(text_);
      }
      if (next == std::string_view::npos) {
        at = data.size();
        break;
      }
      at = next;
      continue;
    }
    const std::string_view rest = data.substr(at);
    if (rest.substr(0, 4) == "<!--") {
      // Searching from 4 keeps the opening dashes from counting as the close, as they would in
      // <!-->.
      const std::size_t end = rest.find("-->", 4);
      if (end == std::string_view::npos) break;
      at += end + 3;
    } else if (rest.substr(0, 9) == "<![CDATA[") {
      const std::size_t end = rest.find("]]>", 9);
      if (end == std::string_view::npos) break;
      if (open_lengths_.empty()) return std::string(kInvalid);
      // CDATA is passed on undecoded, so &lt; stays four characters.
      handler_.Text(rest.substr(9, end - 9));
      at += end + 3;
    } else if (rest.size() < 9 && !last &&
               std::string_view("<![CDATA[").substr(0, rest.size()) == rest) {
      break;  // cannot tell yet
    } else if (rest.substr(0, 2) == "<!") {
      // A short rest such as <!- may still become a comment.
      if (rest.size() < 9 && !last) break;
      if (rest.substr(0, 9) == "<!DOCTYPE") return std::string("document type declaration");
      return std::string(kInvalid);
    } else if (rest.substr(0, 2) == "<?") {
      const std::size_t end = rest.find("?>", 2);
      if (end == std::string_view::npos) break;
      at += end + 2;
    } else {
      std::optional<std::string> error;
      char* const begin = pending_.data();
      const char* next = Tag(begin + at + 1, begin + pending_.size(), error);
      // Tag returns null both for an error and for a cut tag, so the error is tested first.
      if (error) return error;
      if (next == nullptr) break;  // the tag goes on in the next piece
      at = static_cast<std::size_t>(next - begin);
    }
  }
  pending_.erase(0, at);
  return std::nullopt;
}

std::optional<std::string> FastXmlScanner::Feed(std::string_view piece) {
  pending_.append(piece);
  return Scan(false);
}

std::optional<std::string> FastXmlScanner::Finish() {
  if (auto error = Scan(true)) return error;
  // The handler's own failure is not returned here; the caller finds it in the handler.
  if (handler_.failure) return std::nullopt;
  if (!pending_.empty()) return std::string("unclosed token");
  // Input with no element at all ends here too, as had_root_ is still false.
  if (!open_lengths_.empty() || !had_root_) return std::string("no element found");
  return std::nullopt;
}

}  // namespace kestrin::sheets
