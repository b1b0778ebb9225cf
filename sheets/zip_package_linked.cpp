/*
 * Defines ZipPackage's two factories as direct calls to LibzipPackage. zip_package_loaded.cpp
 * defines the same two functions, so a program can link only one of them.
 */
#include "sheets/libzip_package.h"
#include "sheets/zip_package.h"

namespace kestrin::sheets {

std::variant<std::unique_ptr<ZipPackage>, Failure> ZipPackage::Open(const std::string& path,
                                                                    const LoadOptions& options) {
  return LibzipPackage::Open(path, options);
}

std::variant<std::unique_ptr<ZipPackage>, Failure> ZipPackage::OpenBytes(
    std::string_view bytes, const LoadOptions& options) {
  return LibzipPackage::OpenBytes(bytes, options);
}

}  // namespace kestrin::sheets
