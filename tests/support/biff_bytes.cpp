/*
 * Builds BIFF records and whole workbook streams as byte strings. The Le functions make the
 * numbers, BiffStream puts type and length before each record's data, and BiffWorkbookStream lays
 * out the globals followed by the sheets. That last step has to know the size of the globals
 * before writing them, because they hold the offset of each sheet.
 */
#include "biff_bytes.h"

#include <cstring>

namespace kestrin::testing {

std::string Le16(std::uint16_t value) {
  return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

std::string Le32(std::uint32_t value) {
  return Le16(static_cast<std::uint16_t>(value & 0xFFFF)) +
         Le16(static_cast<std::uint16_t>(value >> 16));
}

std::string Le64(double value) {
  std::string bytes(8, '\0');
  // Copies the machine's own byte order, so it relies on a little-endian host.
  std::memcpy(bytes.data(), &value, 8);
  return bytes;
}

std::string BiffStream(const BiffRecordList& records) {
  std::string out;
  for (const auto& [type, data] : records) {
    // The length has 16 bits and data is not split, so a record can hold at most 65535 bytes.
    out += Le16(type) + Le16(static_cast<std::uint16_t>(data.size())) + data;
  }
  return out;
}

std::string BofData(std::uint16_t version, std::uint16_t kind) {
  // Always 16 bytes, which BiffWorkbookStream counts on in its offsets.
  return Le16(version) + Le16(kind) + std::string(12, '\0');
}

std::string CellHead(std::uint16_t row, std::uint16_t column, std::uint16_t xf) {
  return Le16(row) + Le16(column) + Le16(xf);
}

std::string Biff8String(std::string_view latin1) {
  return Le16(static_cast<std::uint16_t>(latin1.size())) + '\0' + std::string(latin1);
}

std::string Biff8WideString(std::u16string_view text) {
  // The count is of UTF-16 units, so a surrogate pair counts as two.
  std::string out = Le16(static_cast<std::uint16_t>(text.size())) + '\1';
  for (const char16_t c : text) out += Le16(c);
  return out;
}

std::string BiffWorkbookStream(const BiffRecordList& globals, const std::vector<BiffSheet>& sheets,
                               std::uint16_t version) {
  // A length byte, then in BIFF8 a zero flags byte, then the characters: "S0" takes 3 bytes in
  // BIFF5 and 4 in BIFF8.
  const auto Name = [&](std::size_t i) {
    const std::string name = "S" + std::to_string(i);
    if (version == 0x0500) return std::string(1, static_cast<char>(name.size())) + name;
    return std::string(1, static_cast<char>(name.size())) + '\0' + name;
  };
  // Becomes the offset of the first sheet. With no globals and one BIFF8 sheet it is 20 for BOF, 4
  // for EOF and 4 + 6 + 4 for the sheet's entry, 38 in all.
  std::size_t at = BiffStream(globals).size() + 4 + 16 + 4;  // with BOF and EOF
  for (std::size_t i = 0; i < sheets.size(); ++i) at += 4 + 6 + Name(i).size();
  BiffRecordList head{{0x0809, BofData(version, 0x0005)}};
  head.insert(head.end(), globals.begin(), globals.end());
  std::string bodies;
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    BiffRecordList sheet{{0x0809, BofData(version, sheets[i].kind)}};
    sheet.insert(sheet.end(), sheets[i].records.begin(), sheets[i].records.end());
    sheet.emplace_back(0x000A, "");
    // `bodies` holds just the earlier sheets here, so the sum is where this sheet's BOF will
    // start. The offset must be taken before the sheet is appended.
    head.emplace_back(0x0085, Le32(static_cast<std::uint32_t>(at + bodies.size())) + '\0' +
                                  static_cast<char>(sheets[i].listed_type) + Name(i));
    bodies += BiffStream(sheet);
  }
  head.emplace_back(0x000A, "");
  return BiffStream(head) + bodies;
}

}  // namespace kestrin::testing
