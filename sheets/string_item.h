#pragma once

#include <string>
#include <string_view>

namespace kestrin::sheets {

// Collects the text of a string item (a shared string or an inline one):
// plain <t>, or the <t> of every rich text run joined; phonetic runs (<rPh>)
// are not part of the text.
class StringItem {
 public:
  void Start(std::string_view name);
  void End(std::string_view name);
  void Text(std::string_view text) {
    if (in_text_) text_.append(text);
  }
  // The text with its escapes decoded; the item starts over.
  std::string Take();

 private:
  std::string text_;
  bool in_text_ = false;
  int in_phonetic_ = 0;
};

}  // namespace kestrin::sheets
