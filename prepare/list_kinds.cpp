/*
 * Looks up, lists and words the refusal for list extensions by walking kListKinds in order, so an
 * entry added there reaches all three.
 */
#include "prepare/list_kinds.h"

#include <algorithm>
#include <cctype>

namespace kestrin {

const ListKind* FindListKind(std::string_view extension) {
  const auto same = [extension](const ListKind& kind) {
    // Only the argument is lowered, since the table is lower case already; both ends are given, so
    // "xls" does not match "xlsx".
    return std::equal(
        extension.begin(), extension.end(), kind.extension.begin(), kind.extension.end(),
        [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
  };
  const auto found = std::find_if(kListKinds.begin(), kListKinds.end(), same);
  // Points into the constant table, so the caller never frees it.
  return found == kListKinds.end() ? nullptr : &*found;
}

std::string ListExtensions(std::string_view before_each, std::string_view between) {
  std::string joined;
  for (const ListKind& kind : kListKinds) {
    if (!joined.empty()) joined += between;
    joined += before_each;
    joined += kind.extension;
  }
  return joined;
}

Failure NotAList(std::string_view path) {
  std::string reason = "neither a ";
  for (std::size_t i = 0; i < kListKinds.size(); ++i) {
    // With five kinds, i from 1 to 3 adds a comma and i = 4 the " or ".
    if (i > 0) reason += i + 1 == kListKinds.size() ? " or " : ", ";
    reason += kListKinds[i].extension;
  }
  return Failure{.reason = reason + " file",
                 .action = "prepare",
                 .path = std::string(path),
                 .form = Failure::Form::kNotAList};
}

}  // namespace kestrin
