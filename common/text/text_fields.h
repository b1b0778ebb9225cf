#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace kestrin {

// The one cutter of "TYPE;TIN;NAME;ACCOUNT" lines, shared by the payee-list
// loader and the results conversion. The account number, the payer's own, is
// optional.

// The four fields as parts of the line, with one scan of it: the type is the
// first `type_length` bytes (one whole character of a multi-byte type, ""
// for an empty line); the TIN the text between the first and second ";" (a
// ";" at position 0 does not count as the first), "" when there is no second
// one; the name the text after the second ";" up to the third or the end of
// the line, and without a second ";" everything after the type (which
// NameWithoutSeparators takes the ";" out of); the account number the text
// after the third ";" up to the fourth or the end, "" without a third. Any
// further fields are not read.
struct LineFieldViews {
  std::string_view type;
  std::string_view tin;
  std::string_view name;
  std::string_view account;
};
LineFieldViews CutLineViews(std::string_view line, std::size_t type_length = 1);

// The positions of a line's first ";" after its type, up to kMost of them,
// for a caller that looks at the line's shape as well as its fields and
// would otherwise search it for each.
struct LineSeparators {
  static constexpr std::size_t kMost = 5;
  std::array<std::size_t, kMost> at{};
  std::size_t count = 0;
  bool ascii = false;  // the whole line holds no byte from 0x80, told by the same scan
};
LineSeparators FindLineSeparators(std::string_view line, std::size_t type_length = 1);

// The first line of `bytes` and its separators, found in one scan rather than
// one for its end and one for its ";": returns the line's length, the bytes
// before the first LF or CR (all of `bytes` when none comes), and sets
// `separators` to FindLineSeparators of that line (type length 1). A line
// reader hands it all the bytes it holds; the scan stops where the line ends.
// The separators are written where the caller keeps them, not returned: a
// copy of them, read back at once, waited on its own writes.
std::size_t ScanLine(std::string_view bytes, LineSeparators& separators);

// The fields of `line` by its separators `found` (FindLineSeparators of the
// same line and type length), as CutLineViews cuts them.
inline LineFieldViews CutLineViews(std::string_view line, std::size_t type_length,
                                   const LineSeparators& found) {
  // Each field made once, from places the separators say are in the line:
  // a struct filled first and written again, then read at once, was waited on.
  const char* data = line.data();
  const std::string_view type = line.substr(0, type_length);
  if (found.count < 2) {
    if (type_length >= line.size()) return {type, {}, {}, {}};
    return {type, {}, {data + type_length, line.size() - type_length}, {}};
  }
  const std::size_t opening = found.at[0], closing = found.at[1];
  const std::string_view tin = closing > opening + 1
                                   ? std::string_view(data + opening + 1, closing - opening - 1)
                                   : std::string_view();
  // The name ends at the third ";", the account number at the fourth.
  if (found.count < 3) return {type, tin, {data + closing + 1, line.size() - closing - 1}, {}};
  const std::size_t account = found.at[2] + 1;
  const std::size_t account_end = found.count < 4 ? line.size() : found.at[3];
  return {type,
          tin,
          {data + closing + 1, found.at[2] - closing - 1},
          {data + account, account_end - account}};
}

// The name a row takes from a line's name field: the field without the ";"
// it holds when the line has no second one, in `buffer` then, else the field
// itself.
std::string_view NameWithoutSeparators(std::string_view name, std::string& buffer);

}  // namespace kestrin
