#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "prepare/payee_rows.h"
#include "prepare/report.h"

namespace kestrin {

// Cleaned names are cut to this many characters.
inline constexpr std::size_t kMaxNameLength = 70;

// Removes "(", ")", ".", ",", "'", makes " ;" ";", and folds runs of spaces
// as replacing four, then three, then two spaces by one would fold them
// (each replacement one left-to-right scan). A "-" stays: the service takes
// hyphens in names.
void CleanPunctuation(std::string& name);

// True when `name` holds a character outside A-Z, a-z, 0-9, "-", " " and "&".
bool HasInvalidNameChar(std::string_view name);

// Writes "Line <line> - Name (name) contains letters" and returns `name` with
// every character of `letters` (whole UTF-8 characters) replaced by one space.
std::string ReportNameCharacters(Report& report, std::size_t line, const std::string& name,
                                 std::string_view letters);

// "4. NAME QUALITY.": cleans every name in place (typed punctuation made
// plain, punctuation, runs of spaces, accented letters made plain, invalid
// characters, 70-character cut) and queues the rows whose name ends up empty;
// then makes the account number of every row kept what is sent
// (CleanAccount). Warns about nothing: returns 0.
std::size_t RunNamePass(Report& report, PayeeRows& rows, RowQueue& removals);

}  // namespace kestrin
