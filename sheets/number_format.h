#pragma once

#include <cstdint>
#include <string_view>

namespace kestrin::sheets {

// True for the built-in number formats that show a date or a time.
bool IsBuiltInDateFormat(std::uint32_t format_id);

// True when a format code shows a date or a time: it holds d, m, y, h or s
// outside quoted text, escaped characters and bracketed sections (colours,
// locales, conditions), or an elapsed-time section such as [h].
bool IsDateFormatCode(std::string_view code);

}  // namespace kestrin::sheets
