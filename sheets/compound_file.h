#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "sheets/book.h"

namespace kestrin::sheets {

// True when the compound (OLE2) file at `path` holds a stream of this name
// at its top level.
bool CompoundFileHasStream(const std::string& path, const char* name);

// The whole stream of this name at the top level of a compound file, refused
// when it claims more than `max_bytes`.
std::variant<std::string, BookError> ReadCompoundStream(const std::string& path, const char* name,
                                                        std::uint64_t max_bytes);

}  // namespace kestrin::sheets
