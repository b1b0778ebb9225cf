#include "common/text/text_fields.h"

#include <string>

namespace kestrin {
namespace {

struct Separators {
  std::size_t opening = 0;  // 0 stands for "not found"
  std::size_t closing = 0;
};

// One scan from position 0. A ";" at position 0 sets `opening` to 0, which
// still reads as not found, so a line's first character is always its type
// and the TIN starts after the next ";" (the list and results files agree).
Separators FindSeparators(std::string_view line) {
  Separators found;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] != ';') continue;
    if (found.opening == 0 && found.closing == 0) {
      found.opening = i;
    } else if (found.opening != 0 && found.closing == 0) {
      found.closing = i;
      break;
    }
  }
  return found;
}

}  // namespace

LineFieldViews CutLineViews(std::string_view line, std::size_t type_length) {
  // The bytes of a multi-byte type are never ";", so the separators are found
  // as for a one-byte type.
  const Separators found = FindSeparators(line);
  LineFieldViews fields;
  fields.type = line.substr(0, type_length);
  if (found.closing > found.opening + 1) {
    fields.tin = line.substr(found.opening + 1, found.closing - found.opening - 1);
  }
  if (found.closing == 0) {
    if (type_length < line.size()) fields.name = line.substr(type_length);
    return fields;
  }
  // The name ends at the third ";", the account number at the fourth.
  std::string_view rest = line.substr(found.closing + 1);
  const std::size_t name_end = rest.find(';');
  fields.name = rest.substr(0, name_end);
  if (name_end != std::string_view::npos) {
    rest.remove_prefix(name_end + 1);
    fields.account = rest.substr(0, rest.find(';'));
  }
  return fields;
}

std::string_view NameWithoutSeparators(std::string_view name, std::string& buffer) {
  if (name.find(';') == std::string_view::npos) return name;
  buffer.assign(name);
  std::erase(buffer, ';');
  return buffer;
}

}  // namespace kestrin
