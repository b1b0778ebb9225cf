/*
 * Defines ZipPackage's two factories by calling through a table of function pointers that a shared
 * library supplies at run time. Both ask Module for the table first and pass its failure on
 * unchanged, so callers see the same result type wherever the error arose.
 */
#include "common/runtime_module.h"
#include "sheets/zip_package.h"
#include "sheets/zip_reader_module.h"

namespace kestrin::sheets {

namespace {

// Loaded once; a module that cannot be loaded fails every workbook the same way.
std::variant<const ZipReaderModule*, Failure> Module() {
  static const std::variant<const void*, Failure> loaded =
      LoadModuleTable(ModulePath(kZipReaderModuleFile), kZipReaderEntry, kZipReaderInterface);
  if (const auto* failure = std::get_if<Failure>(&loaded)) return *failure;
  // The cast relies on the interface number passed above: the module hands out its table only when
  // that number equals its own.
  return static_cast<const ZipReaderModule*>(std::get<const void*>(loaded));
}

}  // namespace

std::variant<std::unique_ptr<ZipPackage>, Failure> ZipPackage::Open(const std::string& path,
                                                                    const LoadOptions& options) {
  auto module = Module();
  if (const auto* failure = std::get_if<Failure>(&module)) return *failure;
  return std::get<const ZipReaderModule*>(module)->open(path, options);
}

std::variant<std::unique_ptr<ZipPackage>, Failure> ZipPackage::OpenBytes(
    std::string_view bytes, const LoadOptions& options) {
  auto module = Module();
  if (const auto* failure = std::get_if<Failure>(&module)) return *failure;
  return std::get<const ZipReaderModule*>(module)->open_bytes(bytes, options);
}

}  // namespace kestrin::sheets
