#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "common/system/file_system.h"

struct lxw_workbook;
struct lxw_worksheet;

namespace kestrin {

// One of the two places that reach past libxlsxwriter's public API (the
// other, results/xlsxwriter_cells.h, writes its cells faster). The fields and
// functions it relies on are checked against the library version at build
// time (see the .cpp), so an upgrade breaks the build here rather than the
// workbooks silently.

// In constant-memory mode the library writes each row to a temporary file
// and never checks those writes, so a full disk would be saved as a
// truncated sheet and reported as a success. Whether a write to the sheet's
// temporary file failed; sets errno to the cause when it knows one.
bool SheetScratchFailed(lxw_worksheet* sheet);
// The same for every sheet of `workbook`.
bool AnySheetScratchFailed(lxw_workbook* workbook);

// Frees a workbook that is not saved (a failure, a stop). The library closes
// the rows' temporary file of a constant-memory sheet only while it saves:
// freed unsaved, each sheet's file stayed open for as long as the program
// ran, with its disk space, and on Windows, where a removed file keeps its
// name while open, as a hidden temporary beside the target.
void FreeUnsavedWorkbook(lxw_workbook* workbook);

// The library makes its temporary files (the rows of a constant-memory
// sheet, each part of the workbook while it is saved) through lxw_tmpfile,
// which the .cpp replaces: they are made by OpenScratchFile
// (common/output/scratch_file.h) for `target` through `fs` while a ScratchFilesFor
// lives on the calling thread, unnamed where the file system allows, so a
// process killed while saving leaves none of them behind. Without one, they
// go to the folder the library names, made the same way.
//
// With `buffers`, each file gets a buffer of kScratchBufferBytes from it, so
// that the rows and parts (tens of megabytes for a million lines) go to the
// kernel and come back in a few large reads and writes rather than one for
// every 4 KiB; `buffers` must outlive the files (the library closes them
// when the workbook is saved or freed).
class ScratchFilesFor {
 public:
  static constexpr std::size_t kScratchBufferBytes = std::size_t{64} * 1024;
  using Buffers = std::vector<std::unique_ptr<char[]>>;

  ScratchFilesFor(std::string target, const FileSystem& fs, Buffers* buffers = nullptr);
  ScratchFilesFor(const ScratchFilesFor&) = delete;
  ScratchFilesFor& operator=(const ScratchFilesFor&) = delete;
  ~ScratchFilesFor();

  const std::string& target() const { return target_; }
  const FileSystem& fs() const { return fs_; }
  // A new buffer for a file, or nullptr when the files keep the C library's.
  char* NewBuffer() const;

 private:
  std::string target_;
  const FileSystem& fs_;
  Buffers* buffers_;
  const ScratchFilesFor* previous_;
};

}  // namespace kestrin
