#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct lxw_worksheet;
struct lxw_format;

namespace kestrin {

// Writes the cells of one sheet, checking each call and keeping the first
// error the library gives, so that a sheet's writing reads straight.
class SheetWriter {
 public:
  explicit SheetWriter(lxw_worksheet* sheet) : sheet_(sheet) {}

  // A text of Kestrin's own, as it stands.
  void Label(std::uint32_t row, std::uint16_t column, std::string_view text,
             lxw_format* format = nullptr);
  // A text from a file, made fit for a cell (CellText); an empty one is a
  // blank cell in `format`, so a text column stays text.
  void Text(std::uint32_t row, std::uint16_t column, std::string_view text,
            lxw_format* format = nullptr);
  void Number(std::uint32_t row, std::uint16_t column, double value, lxw_format* format = nullptr);
  void Width(std::uint16_t first, std::uint16_t last, double width, lxw_format* format = nullptr);
  void Keep(int error);

  // The library's error code of the first call that failed; 0 when none did.
  int error() const { return error_; }

 private:
  lxw_worksheet* sheet_;
  int error_ = 0;
  std::string cell_;  // a buffer kept from cell to cell
};

// How a sheet prints: landscape, one page wide and as many long as it takes,
// with its first row (the header) repeated on every page; or, with
// `one_page`, on a single page.
int SetPrinting(lxw_worksheet* sheet, bool one_page);

}  // namespace kestrin
