#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "common/failure.h"
#include "sheets/book.h"

namespace kestrin::sheets {

// What the FILEPASS record of a decrypted workbook stream is turned into, so
// that the BIFF reader passes over it like any record it does not know.
inline constexpr std::uint16_t kDecryptedFilePass = 0xFFFF;

// Decrypts a BIFF8 or BIFF5 workbook stream that a FILEPASS record marks as
// password protected (XOR obfuscation, RC4, or RC4 CryptoAPI), in place, with
// Excel's default password or the one the options' prompt gives for `path`.
// A stream without FILEPASS, or an older one, is left as it is. Says why it
// cannot be decrypted: the password is wrong or was not given, the
// encryption is one Kestrin does not read, the record is damaged.
std::optional<Failure> DecryptWorkbookStream(std::string& stream, const std::string& path,
                                             const LoadOptions& options);

}  // namespace kestrin::sheets
