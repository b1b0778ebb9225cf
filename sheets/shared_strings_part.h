#pragma once

#include <string_view>

#include "sheets/string_item.h"
#include "sheets/text_pool.h"
#include "sheets/xml_part.h"

namespace kestrin::sheets {

// The shared string table, item by item; its count attribute is not trusted.
class SharedStringsHandler : public XmlHandler {
 public:
  void Start(std::string_view name, const char** attributes) override;
  void End(std::string_view name) override;
  void Text(std::string_view text) override {
    if (in_item_) item_.Text(text);
  }

  TextPool strings;

 private:
  StringItem item_;
  bool in_item_ = false;
};

}  // namespace kestrin::sheets
