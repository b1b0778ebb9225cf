#pragma once

#include <memory>
#include <string>
#include <variant>

#include "sheets/zip_package.h"

namespace kestrin::sheets {

// The module holding the zip layer (libzip and what reads through it), which
// kestrin-cli loads the first time it opens an .xlsx or .ods workbook.
inline constexpr char kZipReaderModuleFile[] = "libkestrin_zip_reader.so";
inline constexpr char kZipReaderEntry[] = "kestrin_zip_reader_module";
// Raised whenever the table or ZipPackage changes shape.
inline constexpr int kZipReaderInterface = 2;

struct ZipReaderModule {
  std::variant<std::unique_ptr<ZipPackage>, Failure> (*open)(const std::string& path,
                                                             const LoadOptions& options);
  std::variant<std::unique_ptr<ZipPackage>, Failure> (*open_bytes)(std::string_view bytes,
                                                                   const LoadOptions& options);
};

}  // namespace kestrin::sheets
