#include "common/text_fields.h"

#include <algorithm>
#include <cstring>

#include "common/text.h"

namespace kestrin {
namespace {

std::string WithoutSeparators(std::string_view name) {
  std::string kept(name);
  RemoveAll(kept, ';');
  return kept;
}

}  // namespace

std::string GetTypeField(std::string_view line) { return std::string(line.substr(0, 1)); }

std::string GetTinField(std::string_view line) { return std::string(CutLineViews(line).tin); }

std::string GetNameField(std::string_view line) {
  return WithoutSeparators(CutLineViews(line).name);
}

std::string GetAccountField(std::string_view line) {
  return std::string(CutLineViews(line).account);
}

LineFields CutLine(std::string_view line) {
  const LineFieldViews fields = CutLineViews(line);
  return LineFields{std::string(fields.type), std::string(fields.tin),
                    WithoutSeparators(fields.name), std::string(fields.account)};
}

LineFieldViews CutLineViews(std::string_view line, std::size_t type_length) {
  return CutLineViews(line, type_length, FindLineSeparators(line, type_length));
}

LineSeparators FindLineSeparators(std::string_view line, std::size_t type_length) {
  // From the type's end: a ";" at position 0 does not count, so a line's
  // first character is always its type and the TIN starts after the next
  // ";" (the list and results files agree). The bytes of a multi-byte type
  // are never ";".
  LineSeparators found;
  const char* const begin = line.data();
  const char* const end = begin + line.size();
  const char* at = begin + std::min(std::max<std::size_t>(type_length, 1), line.size());
  while (found.count < LineSeparators::kMost && at < end) {
    const auto* separator = static_cast<const char*>(std::memchr(at, ';', end - at));
    if (separator == nullptr) break;
    found.at[found.count++] = static_cast<std::size_t>(separator - begin);
    at = separator + 1;
  }
  return found;
}

LineFieldViews CutLineViews(std::string_view line, std::size_t type_length,
                            const LineSeparators& found) {
  LineFieldViews fields;
  fields.type = line.substr(0, type_length);
  if (found.count < 2) {
    if (type_length < line.size()) fields.name = line.substr(type_length);
    return fields;
  }
  const std::size_t opening = found.at[0], closing = found.at[1];
  if (closing > opening + 1) fields.tin = line.substr(opening + 1, closing - opening - 1);
  // The name ends at the third ";", the account number at the fourth.
  if (found.count < 3) {
    fields.name = line.substr(closing + 1);
    return fields;
  }
  fields.name = line.substr(closing + 1, found.at[2] - closing - 1);
  const std::size_t account = found.at[2] + 1;
  fields.account =
      found.count < 4 ? line.substr(account) : line.substr(account, found.at[3] - account);
  return fields;
}

}  // namespace kestrin
