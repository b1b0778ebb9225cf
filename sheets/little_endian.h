#pragma once

#include <cstdint>

namespace kestrin::sheets {

// Little-endian integers as the binary workbook formats (compound files, BIFF
// records, zip headers) store them, read from any byte position.
inline std::uint16_t Le16(const unsigned char* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline std::uint32_t Le32(const unsigned char* p) {
  return Le16(p) | (static_cast<std::uint32_t>(Le16(p + 2)) << 16);
}
inline std::uint16_t Le16(const char* p) { return Le16(reinterpret_cast<const unsigned char*>(p)); }
inline std::uint32_t Le32(const char* p) { return Le32(reinterpret_cast<const unsigned char*>(p)); }

}  // namespace kestrin::sheets
