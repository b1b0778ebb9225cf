#include "common/runtime_module.h"
#include "sheets/zip_package.h"
#include "sheets/zip_reader_module.h"

namespace kestrin::sheets {

std::variant<std::unique_ptr<ZipPackage>, Failure> ZipPackage::Open(const std::string& path,
                                                                    const LoadOptions& options) {
  // Loaded once; a module that cannot be loaded fails every workbook the same way.
  static const std::variant<const void*, Failure> loaded =
      LoadModuleTable(ModulePath(kZipReaderModuleFile), kZipReaderEntry, kZipReaderInterface);
  if (const auto* failure = std::get_if<Failure>(&loaded)) return *failure;
  const auto* module = static_cast<const ZipReaderModule*>(std::get<const void*>(loaded));
  return module->open(path, options);
}

}  // namespace kestrin::sheets
