#include "results/result_fields.h"

namespace kestrin {
namespace {

constexpr std::ptrdiff_t kNotFound = -1;

struct Separators {
  std::ptrdiff_t p1, p2, p3;
};

std::ptrdiff_t FindFrom(std::string_view line, std::ptrdiff_t after) {
  const std::size_t at = line.find(';', static_cast<std::size_t>(after + 1));
  return at == std::string_view::npos ? kNotFound : static_cast<std::ptrdiff_t>(at);
}

// With exactly one ";" the second search fails, so the third finds that same
// ";" again: the name is then the text before it and the code the text after.
Separators FindSeparators(std::string_view line) {
  Separators found{};
  found.p1 = FindFrom(line, kNotFound);
  found.p2 = FindFrom(line, found.p1);
  found.p3 = FindFrom(line, found.p2);
  return found;
}

}  // namespace

std::string GetResultCodeField(std::string_view line) {
  const Separators found = FindSeparators(line);
  if (found.p3 == kNotFound) return std::string(line);
  return std::string(line.substr(static_cast<std::size_t>(found.p3 + 1)));
}

std::string GetResultNameField(std::string_view line) {
  const Separators found = FindSeparators(line);
  if (found.p3 == kNotFound) return {};
  const std::string_view before = line.substr(0, static_cast<std::size_t>(found.p3));
  if (found.p2 == kNotFound) return std::string(before);
  const auto start = static_cast<std::size_t>(found.p2 + 1);
  return start >= before.size() ? std::string() : std::string(before.substr(start));
}

}  // namespace kestrin
