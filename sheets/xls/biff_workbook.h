#pragma once

#include <cstdint>
#include <string_view>
#include <variant>

#include "sheets/book.h"
#include "sheets/sheet.h"

namespace kestrin::sheets {

// The first worksheet of a BIFF workbook stream and its date system.
struct BiffWorkbook {
  Sheet sheet;
  bool date_1904 = false;
};

// Reads the cells of the first worksheet of a workbook stream: BIFF8 (Excel
// 97-2003), BIFF5/7 (Excel 5/95), or a BIFF2-4 file, which is one worksheet.
// Cells right of `columns` only count toward the end row. Every length and
// offset is checked against the stream. `options`, when given, hears how
// much of the stream is read and may stop the reading.
std::variant<BiffWorkbook, Failure> ReadBiffWorkbook(std::string_view stream, std::uint32_t columns,
                                                     const LoadOptions* options = nullptr);

}  // namespace kestrin::sheets
