#include "results/result_fields.h"

#include "common/text/text_fields.h"

namespace kestrin {
namespace {

constexpr std::ptrdiff_t kNotFound = -1;

struct Separators {
  std::ptrdiff_t p1, p2, p3, p4;
};

std::ptrdiff_t FindFrom(std::string_view line, std::ptrdiff_t after) {
  const std::size_t at = line.find(';', static_cast<std::size_t>(after + 1));
  return at == std::string_view::npos ? kNotFound : static_cast<std::ptrdiff_t>(at);
}

// With exactly one ";" the second search fails, so the third finds that same
// ";" again: the name is then the text before it and the code the text after.
// The fourth is looked for only after a third.
Separators FindSeparators(std::string_view line) {
  Separators found{};
  found.p1 = FindFrom(line, kNotFound);
  found.p2 = FindFrom(line, found.p1);
  found.p3 = FindFrom(line, found.p2);
  found.p4 = found.p3 == kNotFound ? kNotFound : FindFrom(line, found.p3);
  return found;
}

std::string_view After(std::string_view line, std::ptrdiff_t at) {
  return line.substr(static_cast<std::size_t>(at + 1));
}

std::string_view CodeOf(std::string_view line, const Separators& found) {
  if (found.p4 != kNotFound) return After(line, found.p4);
  if (found.p3 != kNotFound) return After(line, found.p3);
  return line;
}

std::string_view NameOf(std::string_view line, const Separators& found) {
  if (found.p3 == kNotFound) return {};
  const std::string_view before = line.substr(0, static_cast<std::size_t>(found.p3));
  if (found.p2 == kNotFound) return before;
  const auto start = static_cast<std::size_t>(found.p2 + 1);
  return start >= before.size() ? std::string_view() : before.substr(start);
}

std::string_view AccountOf(std::string_view line, const Separators& found) {
  if (found.p4 == kNotFound) return {};
  const auto start = static_cast<std::size_t>(found.p3 + 1);
  return line.substr(start, static_cast<std::size_t>(found.p4) - start);
}

}  // namespace

std::string GetResultCodeField(std::string_view line) {
  return std::string(CodeOf(line, FindSeparators(line)));
}

std::string GetResultNameField(std::string_view line) {
  return std::string(NameOf(line, FindSeparators(line)));
}

std::string GetResultAccountField(std::string_view line) {
  return std::string(AccountOf(line, FindSeparators(line)));
}

ResultFieldViews CutResultLine(std::string_view line) {
  const Separators found = FindSeparators(line);
  // The TIN is cut as a payee list's is: between the first ";" after the
  // type and the next.
  const LineFieldViews list_fields = CutLineViews(line);
  return {line.substr(0, 1), list_fields.tin, NameOf(line, found), AccountOf(line, found),
          CodeOf(line, found)};
}

}  // namespace kestrin
