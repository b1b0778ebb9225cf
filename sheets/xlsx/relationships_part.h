#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "sheets/xml/xml_part.h"

namespace kestrin::sheets {

struct Relationship {
  std::string id;
  std::string type;
  std::string target;
};

// The internal relationships of a .rels part; external targets (links to
// other files) are left out.
class RelationshipsHandler : public XmlHandler {
 public:
  void Start(std::string_view name, const char** attributes) override;
  void End(std::string_view) override {}

  // The first relationship whose type ends with `tail` ("/styles"), or null.
  // Types differ between transitional and strict files only before the tail.
  const Relationship* OfType(std::string_view tail) const;
  const Relationship* WithId(std::string_view id) const;

 private:
  std::vector<Relationship> found_;
};

}  // namespace kestrin::sheets
