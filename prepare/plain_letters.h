#pragma once

#include <string>
#include <string_view>

namespace kestrin {

// Appends the plain letters an accented Latin letter stands for ("É" gives
// "E", "ß" gives "ss") and returns true; returns false, appending nothing,
// for any other character.
bool AppendPlainLetters(char32_t character, std::string& out);

// True for a combining mark, such as the accent of an "e" typed as "e" and
// U+0301.
bool IsCombiningMark(char32_t character);

// Appends `name` (UTF-8) to `out` with the punctuation office software types
// in place of the keyboard's made plain: curly apostrophes become "'", dashes
// "-", curly double quotes nothing and the no-break space a space.
void AppendPlainPunctuation(std::string_view name, std::string& out);

}  // namespace kestrin
