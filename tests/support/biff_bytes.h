#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kestrin::testing {

using BiffRecordList = std::vector<std::pair<std::uint16_t, std::string>>;

std::string Le16(std::uint16_t value);
std::string Le32(std::uint32_t value);
std::string Le64(double value);

// Records laid out as a BIFF stream: type, length, data.
std::string BiffStream(const BiffRecordList& records);

// A BOF record's data: version (0x0600 BIFF8, 0x0500 BIFF5) and sheet kind
// (0x0005 globals, 0x0010 worksheet, 0x0020 chart).
std::string BofData(std::uint16_t version, std::uint16_t kind);

// The start of a cell record: row, column, cell format.
std::string CellHead(std::uint16_t row, std::uint16_t column, std::uint16_t xf);

// A BIFF8 string: character count, flags, then Latin-1 or UTF-16LE characters.
std::string Biff8String(std::string_view latin1);
std::string Biff8WideString(std::u16string_view text);

struct BiffSheet {
  std::uint8_t listed_type = 0;  // BOUNDSHEET: 0 worksheet, 1 macro sheet, 2 chart, 6 module
  std::uint16_t kind = 0x0010;   // its BOF
  BiffRecordList records;        // between BOF and EOF
};

// A BIFF8 (or, with version 0x0500, BIFF5) workbook stream: BOF, `globals`,
// one BOUNDSHEET a sheet, EOF, then each sheet.
std::string BiffWorkbookStream(const BiffRecordList& globals, const std::vector<BiffSheet>& sheets,
                               std::uint16_t version = 0x0600);

}  // namespace kestrin::testing
