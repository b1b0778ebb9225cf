/*
 * Publishes LibzipPackage's two factories as a constant table behind one C-named function, which
 * answers null when the caller's interface number differs from its own.
 */
#include "sheets/zip_reader_module.h"

#include "sheets/libzip_package.h"

namespace {

const kestrin::sheets::ZipReaderModule kTable{&kestrin::sheets::LibzipPackage::Open,
                                              &kestrin::sheets::LibzipPackage::OpenBytes};

}  // namespace

// The module's one export (see common/runtime_module.h).
extern "C" __attribute__((visibility("default"))) const void* kestrin_zip_reader_module(
    int interface_version) {
  return interface_version == kestrin::sheets::kZipReaderInterface ? &kTable : nullptr;
}
