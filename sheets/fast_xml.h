#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sheets/xml_part.h"

namespace kestrin::sheets {

// A small streaming XML scanner for the two large parts of a workbook (the
// sheet and its shared strings), several times faster than expat on them.
// It reads UTF-8 only, refuses document type declarations, knows only the
// predefined entities and character references, and checks that tags nest.
// Bytes arrive in pieces of any size; a token cut between pieces waits for
// the next.
class FastXmlScanner {
 public:
  explicit FastXmlScanner(XmlHandler& handler) : handler_(handler) {}

  // Feeds the next piece; the error text when the XML is not well formed.
  std::optional<std::string> Feed(std::string_view piece);
  // After the last piece.
  std::optional<std::string> Finish();

  // False when the part declares an encoding other than UTF-8 (or starts with
  // a UTF-16 byte-order mark); then the caller reads it with expat instead.
  static bool ReadsEncodingOf(std::string_view first_piece);

 private:
  std::optional<std::string> Scan(bool last);
  char* Tag(char* p, char* end, std::optional<std::string>& error);
  std::optional<std::string> Decode(std::string_view raw, std::string& out);

  XmlHandler& handler_;
  std::string pending_;
  struct Attribute {
    char* name;
    char* name_end;
    char* value;
    char* value_end;
  };
  std::string open_names_;  // the names of the open elements, one after another
  std::vector<std::size_t> open_lengths_;
  std::string text_;
  std::vector<Attribute> found_;
  std::vector<std::string> decoded_;
  std::vector<const char*> attributes_;
  bool had_root_ = false;
};

}  // namespace kestrin::sheets
