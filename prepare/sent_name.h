#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestrin {

// The service takes names of at most this many characters.
inline constexpr std::size_t kMaxNameLength = 40;

// What the name as sent no longer shows but the name warnings tell:
// the name pass keeps these with the row (PayeeRows::name_notes).
enum NameNote : std::uint8_t {
  kNoteCareOf = 1 << 0,         // C/O, ATTN or FBO: someone else's name follows
  kNoteNoLegalName = 1 << 1,    // a trade-name marker with no name before it
  kNoteLastFirstKept = 1 << 2,  // "LAST, FIRST", sent in the list's order
};

// A name made what the upload file carries, and what was done to it.
struct SentName {
  std::string name;  // "" when nothing is left: the row goes
  // The marker (its key, "DBA", "D/B/A", ...) whose trade name was left out:
  // a view of the table of name words.
  std::string_view trade_marker;
  bool reordered = false;  // "LAST, FIRST" sent as "FIRST LAST"
  std::string invalid;     // the characters replaced by a space, each time it occurs
  bool accented = false;   // accented letters were made plain
  // Longer than kMaxNameLength: `shortened` is the name as cut (before a
  // trailing space is trimmed) or, for an SSN, with middle words left out.
  bool too_long = false;
  std::string shortened;
  std::uint8_t notes = 0;  // NameNote bits

  // Room the making works in, kept from name to name with the rest, so a
  // pass over a million names allocates only while its buffers grow.
  std::string scratch;
  std::vector<std::string_view> words;
};

// Makes `listed` (UTF-8) the name sent for a row of `type`, into `sent`
// (its buffers are reused):
//  - punctuation typed by word processors made the keyboard's;
//  - a trade name left out: "MARIA LOPEZ DBA LOPEZ CLEANING" is sent as
//    "MARIA LOPEZ", the legal name the service matches (a marker with no
//    name before it stays, noted);
//  - on an SSN row, "LAST, FIRST [MIDDLE]" (one comma, one to three words
//    on each side, no digit, no business word, no suffix after the comma)
//    sent as "FIRST [MIDDLE] LAST"; that shape on an unknown-type row, or
//    with a suffix after the comma, is kept and noted;
//  - "(", ")", ".", ",", "'" removed, " ;" made ";", runs of spaces folded
//    (CleanPunctuation), the name trimmed;
//  - accented letters made plain, any other character outside A-Z, a-z,
//    0-9, "-", " " and "&" made a space, the name trimmed again;
//  - past kMaxNameLength: an SSN row's middle words left out, nearest the
//    last name first, until it fits; any other name, or an SSN name whose
//    first and last names alone are longer, cut and trimmed.
void MakeSentName(std::string_view listed, std::string_view type, SentName& sent);

// The name sent for `listed` on a row of `type`: what the upload file
// carries, and what the results of the service come back with.
std::string NameToSend(std::string_view listed, std::string_view type);

// True when `listed` is sent exactly as it is, whatever the row's type:
// letters, digits, "-" and "&" with single spaces between them, at most
// kMaxNameLength bytes, and no word that stands for another name (DBA,
// ATTN, ...). Most names are.
bool IsSentAsListed(std::string_view listed);

// Removes "(", ")", ".", ",", "'", makes " ;" ";", and folds runs of spaces
// as replacing four, then three, then two spaces by one would fold them
// (each replacement one left-to-right scan). A "-" stays: the service takes
// hyphens in names.
void CleanPunctuation(std::string& name);

// True when `name` holds a character outside A-Z, a-z, 0-9, "-", " " and "&".
bool HasInvalidNameChar(std::string_view name);

}  // namespace kestrin
