/*
 * Runs any bytes as an .ods file, identified by content.
 */
#include "sheet_book_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return kestrin::fuzz::FuzzWorkbook(data, size, ".ods");
}
