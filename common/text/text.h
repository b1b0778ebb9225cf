#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kestrin {

// True for the white space that trimming removes: space, tab, LF, VT, FF and
// CR (tab to CR are contiguous: 9 to 13).
bool IsWhiteSpace(char c);

std::string_view Trim(std::string_view text);
std::string_view TrimRight(std::string_view text);
void TrimInPlace(std::string& text);

// "1,234,567": a count as a person reads it.
std::string GroupedCount(std::size_t count);

// "16 MiB", "1 GiB": a size as the limits are stated; "1,000 bytes" when it is
// no whole number of either.
std::string ByteSize(std::uint64_t bytes);

// Removes every occurrence of one character.
void RemoveAll(std::string& text, char c);

}  // namespace kestrin
