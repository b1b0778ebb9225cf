#pragma once

#include <string>
#include <variant>

#include "common/failure.h"
#include "sheets/book.h"

namespace kestrin::sheets {

// True when the file at `path` is a compound file holding an
// EncryptedPackage stream: the container Office writes a password-protected
// .xlsx into.
bool IsEncryptedPackage(const std::string& path);

// The zip package of the password-protected workbook at `path` (Agile or
// Standard encryption), decrypted with Excel's default password or the one
// the options' prompt gives; or why not: the password is wrong or was not
// given, the encryption is one Kestrin does not read, the file is damaged.
std::variant<std::string, Failure> DecryptPackage(const std::string& path,
                                                  const LoadOptions& options);

// The same from the two streams' bytes: `encrypted_package` is decrypted in
// place and returned.
std::variant<std::string, Failure> DecryptPackageStreams(std::string_view encryption_info,
                                                         std::string encrypted_package,
                                                         const std::string& path,
                                                         const LoadOptions& options);

}  // namespace kestrin::sheets
