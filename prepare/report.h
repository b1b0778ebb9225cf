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
  void Append(std::string_view text) { bytes_ += text; }
  void Append(const char* text) { bytes_ += text; }
  void Append(const std::string& text) { bytes_ += text; }
  template <std::integral Number>
  void Append(Number number) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    bytes_.append(digits, end);
  }

  std::string bytes_;
};

}  // namespace kestrin
