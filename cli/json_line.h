#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin {

// Builds one JSON object on one line, for `--json`. Texts are written as
// JSON strings; a byte that is not part of valid UTF-8 (a path in another
// encoding) becomes \udcXX, the escape Python's surrogateescape reads back
// as that byte, so no path is lost or made invalid JSON.
class JsonLine {
 public:
  JsonLine& Text(std::string_view key, std::string_view value);
  JsonLine& TextOrNull(std::string_view key, const std::optional<std::string>& value);
  JsonLine& Texts(std::string_view key, const std::vector<std::string>& values);
  JsonLine& Count(std::string_view key, std::size_t value);
  JsonLine& CountOrNull(std::string_view key, std::optional<std::size_t> value);
  JsonLine& Ratio(std::string_view key, std::optional<double> value);
  // A nested object, as built by another JsonLine.
  JsonLine& Object(std::string_view key, const JsonLine& value);
  JsonLine& Null(std::string_view key);

  // The object, without a line end.
  std::string str() const { return "{" + body_ + "}"; }

 private:
  void Key(std::string_view key);
  std::string body_;
};

}  // namespace kestrin
