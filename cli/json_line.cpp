/*
 * Builds the members of an object in `body_`, in call order; the braces appear only when str() is
 * called. Every public adder begins with Key, directly or through another adder, so the separator
 * is written in one place. Keys and texts both pass through AppendString, which keeps them on one
 * line and escapes what JSON does not allow raw. A key given twice is written twice, as nothing
 * checks for it.
 */
#include "cli/json_line.h"

#include <cstdio>

#include "common/text/utf8.h"

namespace kestrin {
namespace {

void AppendEscape(std::string& out, unsigned code) {
  char escape[8];
  std::snprintf(escape, sizeof escape, "\\u%04x", code);
  out += escape;
}

void AppendString(std::string& out, std::string_view text) {
  out += '"';
  for (std::size_t at = 0; at < text.size();) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte >= 0x80) {
      char32_t code_point;
      const std::size_t length = DecodeUtf8(text, at, code_point);
      if (length == 0) {
        AppendEscape(out, 0xDC00 + byte);
        ++at;
      } else {
        out.append(text.substr(at, length));
        at += length;
      }
      continue;
    }
    if (byte == '"' || byte == '\\') {
      out += '\\';
      out += static_cast<char>(byte);
    } else if (byte < 0x20 || byte == 0x7F) {
      AppendEscape(out, byte);
    } else {
      out += static_cast<char>(byte);
    }
    ++at;
  }
  out += '"';
}

}  // namespace

void JsonLine::Key(std::string_view key) {
  if (!body_.empty()) body_ += ", ";
  AppendString(body_, key);
  body_ += ": ";
}

JsonLine& JsonLine::Text(std::string_view key, std::string_view value) {
  Key(key);
  AppendString(body_, value);
  return *this;
}

JsonLine& JsonLine::TextOrNull(std::string_view key, const std::optional<std::string>& value) {
  if (value) return Text(key, *value);
  return Null(key);
}

JsonLine& JsonLine::Null(std::string_view key) {
  Key(key);
  body_ += "null";
  return *this;
}

JsonLine& JsonLine::Texts(std::string_view key, const std::vector<std::string>& values) {
  Key(key);
  body_ += '[';
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) body_ += ", ";
    AppendString(body_, values[i]);
  }
  body_ += ']';
  return *this;
}

JsonLine& JsonLine::Count(std::string_view key, std::size_t value) {
  Key(key);
  body_ += std::to_string(value);
  return *this;
}

JsonLine& JsonLine::CountOrNull(std::string_view key, std::optional<std::size_t> value) {
  if (value) return Count(key, *value);
  Key(key);
  body_ += "null";
  return *this;
}

JsonLine& JsonLine::Ratio(std::string_view key, std::optional<double> value) {
  Key(key);
  if (!value) {
    body_ += "null";
    return *this;
  }
  char number[32];
  std::snprintf(number, sizeof number, "%.6g", *value);
  body_ += number;
  return *this;
}

JsonLine& JsonLine::Object(std::string_view key, const JsonLine& value) {
  Key(key);
  // The nested object is copied as text here, so members added to `value` later do not appear.
  body_ += value.str();
  return *this;
}

}  // namespace kestrin
