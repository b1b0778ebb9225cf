#pragma once

#include <string>
#include <string_view>

namespace kestrin {

// White space wherever text is trimmed: space, tab, LF, VT, FF, CR.
inline constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";

// True for the bytes in kWhiteSpace (tab to CR are contiguous: 9 to 13).
bool IsWhiteSpace(char c);

std::string_view Trim(std::string_view text);
std::string_view TrimRight(std::string_view text);
void TrimInPlace(std::string& text);

// Removes every occurrence of one character.
void RemoveAll(std::string& text, char c);

}  // namespace kestrin
