#pragma once

#include <charconv>
#include <concepts>
#include <string>
#include <string_view>
#include <utility>

namespace kestrin {

// The text of "Potential Errors.txt", built in memory. Every line ends with
// CR LF whatever the platform, and lines of any length are kept whole.
class Report {
 public:
  template <typename... Parts>
  void Line(const Parts&... parts) {
    (Append(parts), ...);
    bytes_ += "\r\n";
  }
  void EmptyLine() { bytes_ += "\r\n"; }

  const std::string& bytes() const { return bytes_; }
  // The text, moved out: a report of a million lines is not copied.
  std::string Take() { return std::move(bytes_); }

 private:
  // A line break inside a cell (a name typed on two lines) would cut the
  // report's line in two: it is shown as a space.
  void Append(std::string_view text) {
    if (text.find_first_of("\r\n") == std::string_view::npos) {
      bytes_ += text;
      return;
    }
    for (const char c : text) bytes_ += (c == '\r' || c == '\n') ? ' ' : c;
  }
  void Append(const char* text) { Append(std::string_view(text)); }
  void Append(const std::string& text) { Append(std::string_view(text)); }
  template <std::integral Number>
  void Append(Number number) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    bytes_.append(digits, end);
  }

  std::string bytes_;
};

}  // namespace kestrin
