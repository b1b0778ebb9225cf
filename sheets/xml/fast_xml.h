#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sheets/xml/xml_part.h"

namespace kestrin::sheets {

// A small streaming XML scanner for the two large parts of a workbook (the
// sheet and its shared strings), several times faster than expat on them.
// It reads UTF-8 only (a byte-order mark is skipped), refuses document type
// declarations (the caller reads such a part with expat), knows only the
// predefined entities and character references, checks that tags nest, and
// ends lines as XML does (CR LF and a lone CR read as LF; in attribute
// values, as every line end and tab do, as a space).
// Bytes arrive in pieces of any size, into the scanner's own buffer, and are
// scanned where they lie: the search for each "<" is one memchr over the
// piece, a tag is told from a comment or a declaration by its second byte,
// and only a token cut between pieces is moved, to wait for the next. The
// search for its end goes on where it stopped, so scanning stays linear
// however long a token is. A token (a tag with its attributes, a
// text between two tags, a comment) longer than kMaxXmlTokenBytes is refused:
// no cell needs one, and it would have to be held whole.
class FastXmlScanner {
 public:
  explicit FastXmlScanner(XmlHandler& handler) : handler_(handler) {}

  // Where the next `size` bytes go: the scanner's own buffer, after the
  // token that waits for them, so that a zip part is inflated straight into
  // it and scanned where it lies.
  char* Buffer(std::size_t size);
  // Scans the `size` bytes just put into Buffer(); the error text when the
  // XML is not well formed.
  std::optional<std::string> Scan(std::size_t size);
  // The same for a piece held elsewhere, which is copied first.
  std::optional<std::string> Feed(std::string_view piece);
  // After the last piece.
  std::optional<std::string> Finish();

  // The error a document type declaration gives: the scanner reads none.
  static constexpr std::string_view kDocumentType = "document type declaration";
  // Whether an element has been handed on yet.
  bool started() const { return had_root_; }

  // False when the part declares an encoding other than UTF-8, or its first
  // bytes are UTF-16 (a byte-order mark, or "<" next to a zero byte); then the
  // caller reads it with expat instead.
  static bool ReadsEncodingOf(std::string_view first_piece);

 private:
  struct Attribute {
    char* name;
    char* name_end;
    char* value;
    char* value_end;
    bool decode;  // holds a reference or a line end
  };
  // How far scanning one token got: where the next starts, or that it must
  // wait for more bytes, or what is wrong.
  struct Step {
    std::size_t next;
    bool wait;
    std::optional<std::string> error;
  };
  std::optional<std::string> ScanHeld(bool last);
  Step ScanText(std::string_view data, std::size_t at, std::size_t searched, bool last);
  Step ScanDeclaration(std::string_view rest, std::size_t searched, bool last);
  bool SkipByteOrderMark(bool last);
  void EmitText(std::string_view raw, std::optional<std::string>& error);
  char* Tag(char* p, char* end, std::optional<std::string>& error);
  char* CloseTag(char* p, char* end, std::string_view name, std::string_view local,
                 std::optional<std::string>& error);
  char* ScanAttributes(char* p, char* end, bool* empty_element, std::optional<std::string>& error);
  bool TerminateAttributes(std::optional<std::string>& error);

  XmlHandler& handler_;
  // The bytes not scanned yet: the token that waits for its end, then the
  // piece being scanned.
  std::unique_ptr<char[]> held_;
  std::size_t held_size_ = 0;
  std::size_t held_capacity_ = 0;
  // How many bytes of the token that starts held_ were searched for its
  // end before it had to wait for the next piece.
  std::size_t searched_ = 0;
  bool started_ = false;    // past a byte-order mark, if any
  std::string open_names_;  // the names of the open elements, one after another
  std::vector<std::size_t> open_lengths_;
  std::string text_;
  std::vector<Attribute> found_;
  std::vector<std::string> decoded_;
  std::vector<const char*> attributes_;
  bool had_root_ = false;
};

}  // namespace kestrin::sheets
