#pragma once

#include <string>
#include <string_view>

namespace kestrin {

// Cutters for "TYPE;TIN;NAME;" lines, shared by the payee-list loader and the
// results conversion.

// The line's first character; "" for an empty line.
std::string GetTypeField(std::string_view line);

// The text between the first and second ";" (a ";" at position 0 does not
// count as the first); "" when there is no second one.
std::string GetTinField(std::string_view line);

// The text after the second ";" (after the first character when there is no
// second one), with every ";" removed.
std::string GetNameField(std::string_view line);

struct LineFields {
  std::string type;
  std::string tin;
  std::string name;
};

// All three fields with one scan of the line.
LineFields CutLine(std::string_view line);

// The three fields as parts of the line, for callers that copy them anyway;
// `name` still holds its ";" (drop them when copying). The type is the first
// `type_length` bytes (one whole character of a multi-byte type).
struct LineFieldViews {
  std::string_view type;
  std::string_view tin;
  std::string_view name;
};
LineFieldViews CutLineViews(std::string_view line, std::size_t type_length = 1);

}  // namespace kestrin
