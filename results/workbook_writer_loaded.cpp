#include "common/runtime_module.h"
#include "results/workbook_writer.h"
#include "results/xlsx_writer_module.h"

namespace kestrin {

std::variant<std::unique_ptr<WorkbookWriter>, Failure> StartWorkbookWriter(
    const std::string& file, const std::string& reported_path, const std::string& scratch_folder) {
  // Loaded once; a module that cannot be loaded fails every conversion the same way.
  static const std::variant<const void*, Failure> loaded =
      LoadModuleTable(ModulePath(kXlsxWriterModuleFile), kXlsxWriterEntry, kXlsxWriterInterface);
  if (const auto* failure = std::get_if<Failure>(&loaded))
    return FileFailure("write", reported_path, failure->message);
  const auto* module = static_cast<const XlsxWriterModule*>(std::get<const void*>(loaded));
  return module->start(file, reported_path, scratch_folder);
}

}  // namespace kestrin
