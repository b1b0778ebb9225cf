#include "sheet_book_fuzz.h"

// Any bytes as a web page saved as .xls, read by the HTML reader whatever
// they look like.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return kestrin::fuzz::FuzzWorkbook(data, size, ".xls", kestrin::sheets::ContentKind::kHtml);
}
