#pragma once

#include <string>
#include <variant>

#include "common/failure.h"
#include "sheets/book.h"
#include "sheets/container/compound_file.h"

namespace kestrin::sheets {

// The zip package of the password-protected workbook `source` holds: a
// compound file with an EncryptedPackage stream, the container Office writes
// a password-protected .xlsx into (Agile
// or Standard encryption), decrypted with Excel's default password or the
// one the options' prompt gives; or why not: the password is wrong or was
// not given, the encryption is one Kestrin does not read, the file is
// damaged.
std::variant<std::string, Failure> DecryptPackage(const ByteSource& source,
                                                  const LoadOptions& options);
// The same for the compound file whose directory is read already.
std::variant<std::string, Failure> DecryptPackage(const CompoundFile& file,
                                                  const LoadOptions& options);

// The same from the two streams' bytes: `encrypted_package` is decrypted in
// place and returned.
std::variant<std::string, Failure> DecryptPackageStreams(std::string_view encryption_info,
                                                         std::string encrypted_package,
                                                         const std::string& path,
                                                         const LoadOptions& options);

}  // namespace kestrin::sheets
