#include "results/xlsxwriter_scratch.h"

#include <xlsxwriter.h>

#include <cerrno>
#include <cstdio>

// The fields used below are those of libxlsxwriter 1.1.x; check them again
// before allowing another version.
#if !defined(LXW_VERSION_ID) || LXW_VERSION_ID < 110 || LXW_VERSION_ID >= 120
#error "results/xlsxwriter_scratch.cpp was checked against libxlsxwriter 1.1.x only"
#endif

namespace kestrin {

bool SheetScratchFailed(lxw_worksheet* sheet) {
  if (sheet == nullptr || sheet->optimize_tmpfile == nullptr) return false;
  errno = 0;
  return std::fflush(sheet->optimize_tmpfile) != 0 || std::ferror(sheet->optimize_tmpfile) != 0;
}

}  // namespace kestrin
