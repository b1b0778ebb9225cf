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
// character of `letters` replaced by a space.
std::string ReportNameCharacters(Report& report, std::size_t i, const std::string& name,
                                 std::string_view letters);

// Section 4: cleans every name in place (punctuation, runs of spaces, invalid
// characters, 70-character cut) and queues the rows whose name ends up empty.
void RunNamePass(Report& report, RowLists& rows, DeleteList& DELETE_LIST);

}  // namespace kestrin
