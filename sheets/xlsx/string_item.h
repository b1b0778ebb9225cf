#pragma once

#include <string>
#include <string_view>

#include "sheets/cell_limit.h"
#include "sheets/xml/xml_escapes.h"

namespace kestrin::sheets {

// Collects the text of a string item (a shared string or an inline one):
// plain <t>, or the <t> of every rich text run joined; phonetic runs (<rPh>)
// are not part of the text.
class StringItem {
 public:
  void Start(std::string_view name);
  void End(std::string_view name);
  // Keeps no more of the text than a cell may hold (kMaxEscapedCellBytes):
  // a longer one is refused whatever follows.
  void Text(std::string_view text) {
    if (in_text_) AppendToCell(text_, text, kMaxEscapedCellBytes);
  }
  // The text with its escapes decoded, until the next item starts (the item
  // starts over, keeping its buffer: no heap block an item).
  std::string_view Take();

 private:
  std::string text_;
  std::string taken_;
  bool in_text_ = false;
  int in_phonetic_ = 0;
};

}  // namespace kestrin::sheets
