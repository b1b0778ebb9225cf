#include "sheets/xlsx/relationships_part.h"

#include <cstring>

namespace kestrin::sheets {

void RelationshipsHandler::Start(std::string_view name, const char** attributes) {
  if (name != "Relationship") return;
  const char* mode = FindAttribute(attributes, "TargetMode");
  if (mode != nullptr && std::strcmp(mode, "External") == 0) return;
  const char* id = FindAttribute(attributes, "Id");
  const char* type = FindAttribute(attributes, "Type");
  const char* target = FindAttribute(attributes, "Target");
  if (id == nullptr || type == nullptr || target == nullptr) return;
  found_.push_back({id, type, target});
}

const Relationship* RelationshipsHandler::OfType(std::string_view tail) const {
  for (const Relationship& r : found_) {
    if (std::string_view(r.type).ends_with(tail)) return &r;
  }
  return nullptr;
}

const Relationship* RelationshipsHandler::WithId(std::string_view id) const {
  for (const Relationship& r : found_) {
    if (r.id == id) return &r;
  }
  return nullptr;
}

}  // namespace kestrin::sheets
