#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/failure.h"
#include "common/secrets/password.h"
#include "common/secrets/secret_bytes.h"
#include "sheets/book.h"

namespace kestrin::sheets {

// The password Excel itself encrypts a workbook with when only its structure
// is protected: such a workbook opens without asking, as in Excel.
inline constexpr std::string_view kExcelDefaultPassword = "VelvetSweatshop";

inline constexpr std::string_view kWrongPassword = "the password is wrong";

// Finds the password `opens` takes for the workbook at `path`: Excel's
// default one first when `try_default`, then each answer of the options'
// prompt, told when the last one was wrong. Says why none was found: the
// prompt's reason (the user cancelled, nobody can be asked, too many tries).
std::optional<Failure> FindPassword(const std::string& path, const LoadOptions& options,
                                    bool try_default,
                                    const std::function<bool(const Password&)>& opens);

// The password in UTF-16LE, as the Office encryptions hash it. Bytes that are
// not UTF-8 stand for themselves (Latin-1).
SecretBytes Utf16Le(const Password& password);

// Refuses a key derivation that would take longer than a workbook may make
// a reader work: `rounds` comes from the file, so a hostile one could ask for
// billions.
std::optional<Failure> CheckKeyRounds(std::uint64_t rounds, const LoadOptions& options);

}  // namespace kestrin::sheets
