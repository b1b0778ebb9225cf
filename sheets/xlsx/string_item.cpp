#include "sheets/xlsx/string_item.h"

#include "sheets/xml/xml_escapes.h"

namespace kestrin::sheets {

void StringItem::Start(std::string_view name) {
  if (name == "rPh") ++in_phonetic_;
  if (name == "t" && in_phonetic_ == 0) in_text_ = true;
}

void StringItem::End(std::string_view name) {
  if (name == "rPh" && in_phonetic_ > 0) --in_phonetic_;
  if (name == "t") in_text_ = false;
}

std::string_view StringItem::Take() {
  DecodeXmlEscapes(text_);
  taken_.swap(text_);
  text_.clear();
  in_text_ = false;
  in_phonetic_ = 0;
  return taken_;
}

}  // namespace kestrin::sheets
