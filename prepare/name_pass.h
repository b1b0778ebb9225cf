#pragma once

#include <string>
#include <string_view>

#include "prepare/report.h"
#include "prepare/row_lists.h"

namespace kestrin {

// Cleaned names are cut to this many characters.
inline constexpr std::size_t kMaxNameLength = 70;

// Makes "-" a space, "(", ")", ".", ",", "'" removed, " ;" made
// ";", and runs of spaces folded as replacing four, then three, then two
// spaces by one would fold them (each replacement one left-to-right scan).
void CleanPunctuation(std::string& name);

// True when `name` holds a character outside A-Z, a-z, 0-9, "-", " " and "&".
bool HasInvalidNameChar(std::string_view name);

// Writes "Line i - Name (name) contains letters" and returns `name` with every
// character of `letters` (whole UTF-8 characters) replaced by one space.
std::string ReportNameCharacters(Report& report, std::size_t i, const std::string& name,
                                 std::string_view letters);

// Section 4: cleans every name in place (typed punctuation made plain,
// punctuation, runs of spaces, accented letters made plain, invalid
// characters, 70-character cut) and queues the rows whose name ends up empty.
// Names are UTF-8; a name that is not is read as Windows-1252.
void RunNamePass(Report& report, RowLists& rows, DeleteList& DELETE_LIST);

}  // namespace kestrin
