#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "sheets/text_pool.h"
#include "sheets/xlsx/string_item.h"
#include "sheets/xlsx/wanted_strings.h"
#include "sheets/xml/xml_part.h"

namespace kestrin::sheets {

// The shared string table, item by item; its count attribute is not trusted.
// Only the items the sheet's kept cells use are kept, so a table of millions
// of strings costs what those cells hold.
class SharedStringsHandler : public XmlHandler {
 public:
  // `wanted`: the items to keep, which together may hold at most `max_bytes`.
  SharedStringsHandler(const WantedStrings& wanted, std::uint64_t max_bytes)
      : wanted_(wanted), max_bytes_(max_bytes) {}

  void Start(std::string_view name, const char** attributes) override;
  void End(std::string_view name) override;
  void Text(std::string_view text) override {
    if (keep_) item_.Text(text);
  }
  // An item of plain text, <si><t>..</t></si> with no reference or line end
  // in it, read straight from the bytes.
  std::size_t ReadWhole(std::string_view bytes) override;

  // The wanted items the table holds, in order: all of them unless it ends
  // first. One longer than a cell holds is kept empty and listed in too_long.
  TextPool strings;
  std::vector<std::uint32_t> too_long;
  // How many items the table holds, as far as it was read: parsing stops
  // once every wanted item is read.
  std::uint64_t count() const { return count_; }

 private:
  const WantedStrings& wanted_;
  std::uint64_t max_bytes_;
  std::uint64_t count_ = 0;
  StringItem item_;
  bool in_item_ = false;
  bool keep_ = false;
};

}  // namespace kestrin::sheets
