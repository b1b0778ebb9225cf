#include "results/xlsxwriter_scratch.h"

#include <xlsxwriter.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <utility>

#include "common/output/scratch_file.h"

// The fields used below, and lxw_tmpfile being called through the dynamic
// linker's table (so the definition below takes its place; the Windows build
// links the library statically, with its own definition renamed away by
// scripts/build-windows-deps.sh), are those of libxlsxwriter 1.1.x; check
// them again before allowing another version.
#if !defined(LXW_VERSION_ID) || LXW_VERSION_ID < 110 || LXW_VERSION_ID >= 120
#error "results/xlsxwriter_scratch.cpp was checked against libxlsxwriter 1.1.x only"
#endif

namespace kestrin {
namespace {

thread_local const ScratchFilesFor* current_scratch = nullptr;

}  // namespace

bool SheetScratchFailed(lxw_worksheet* sheet) {
  if (sheet == nullptr || sheet->optimize_tmpfile == nullptr) return false;
  errno = 0;
  return std::fflush(sheet->optimize_tmpfile) != 0 || std::ferror(sheet->optimize_tmpfile) != 0;
}

bool AnySheetScratchFailed(lxw_workbook* workbook) {
  lxw_worksheet* sheet = nullptr;
  LXW_FOREACH_WORKSHEET(sheet, workbook) {
    if (SheetScratchFailed(sheet)) return true;
  }
  return false;
}

void FreeUnsavedWorkbook(lxw_workbook* workbook) {
  if (workbook == nullptr) return;
  lxw_worksheet* sheet = nullptr;
  LXW_FOREACH_WORKSHEET(sheet, workbook) {
    if (sheet->optimize_tmpfile == nullptr) continue;
    std::fclose(sheet->optimize_tmpfile);
    // The sheet writes its rows through `file`: neither may be used again.
    if (sheet->file == sheet->optimize_tmpfile) sheet->file = nullptr;
    sheet->optimize_tmpfile = nullptr;
  }
  lxw_workbook_free(workbook);
}

ScratchFilesFor::ScratchFilesFor(std::string target, const FileSystem& fs, Buffers* buffers)
    : target_(std::move(target)), fs_(fs), buffers_(buffers), previous_(current_scratch) {
  current_scratch = this;
}

char* ScratchFilesFor::NewBuffer() const {
  if (buffers_ == nullptr) return nullptr;
  // Called from the library's C code, which no exception may cross: without
  // memory for a buffer the file keeps the C library's own. Not zeroed: the
  // C library fills it.
  try {
    return buffers_->emplace_back(new char[kScratchBufferBytes]).get();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

ScratchFilesFor::~ScratchFilesFor() { current_scratch = previous_; }

}  // namespace kestrin

// The library's own version names each file for an instant in `tmpdir`
// ("tmp.XXXXXX", unlinked once open): a kill in that instant left it in the
// clerk's folder for good.
extern "C" FILE* lxw_tmpfile(char* tmpdir) {
  using kestrin::current_scratch;
  if (current_scratch != nullptr) {
    FILE* file = kestrin::OpenScratchFile(current_scratch->target(), current_scratch->fs());
    // Before anything is written, as setvbuf must be.
    if (char* buffer = file != nullptr ? current_scratch->NewBuffer() : nullptr) {
      std::setvbuf(file, buffer, _IOFBF, kestrin::ScratchFilesFor::kScratchBufferBytes);
    }
    return file;
  }
  // No folder given: where the library would have looked first.
  const char* folder = tmpdir != nullptr ? tmpdir : std::getenv("TMPDIR");
  return kestrin::OpenScratchFile(std::string(folder != nullptr ? folder : "/tmp") + "/xlsxwriter");
}
