#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "sheets/book.h"

namespace kestrin::sheets {

// A web page saved as a workbook, as web and ERP systems export "Excel"
// files: the first table on the page is read as the sheet (HtmlTable), by
// libxml2's HTML parser. The page is decoded to UTF-8 here, from its
// byte-order mark, its zero bytes, the charset its <meta> names, or else as
// UTF-8 or Windows-1252.
class HtmlBook : public Book {
 public:
  using Book::Book;
  std::optional<Failure> Load(const ByteSource& source) override;
};

// The characters of a page's bytes as UTF-8, by the rules above: the bytes
// themselves where they are that already, else `decoded`, which holds them.
std::string_view DecodePage(std::string_view bytes, std::string& decoded);

}  // namespace kestrin::sheets
