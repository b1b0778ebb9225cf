#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "sheets/book.h"
#include "sheets/container/zip_package.h"

namespace kestrin::sheets {

// Receives one XML part's elements as they stream past. Names are local
// names: prefixes differ between writers and are dropped.
class XmlHandler {
 public:
  virtual ~XmlHandler() = default;
  virtual void Start(std::string_view name, const char** attributes) = 0;
  virtual void End(std::string_view name) = 0;
  virtual void Text(std::string_view) {}
  // For the fast scanner: `bytes` start with a "<" inside the root element.
  // A handler that reads the element there whole, straight from the bytes
  // (the few shapes a large part repeats a million times), returns how many
  // bytes it took, its end tag included, having done what the element's
  // events would have done; 0 has it scanned as usual. It takes only bytes
  // the scanner would read the same way.
  virtual std::size_t ReadWhole(std::string_view /*bytes*/) { return 0; }

  // Set by a handler that finds the content unusable; parsing stops.
  std::optional<Failure> failure;
  // Set by a handler that needs no more of the part; parsing stops there,
  // and the rest of the part is not read.
  bool done = false;
};

// The value of the attribute with this local name, or null. `namespaced`
// asks for one with a prefix (r:id) rather than without (id).
const char* FindAttribute(const char** attributes, std::string_view name, bool namespaced = false);

enum class XmlReader {
  kExpat,
  kFast,  // FastXmlScanner, for the large parts; expat when not UTF-8
};

// Streams a part through `handler`. A document type is read without
// loading anything outside the part, and one that declares an entity of its
// own is refused, so no entity can expand.
std::optional<Failure> ParseXmlPart(ZipPackage& package, const std::string& part,
                                    XmlHandler& handler, XmlReader reader = XmlReader::kExpat);

}  // namespace kestrin::sheets
