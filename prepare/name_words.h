#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kestrin {

// What a word of a payee name says about the name. A word may be of several
// kinds; most words are of none.
enum NameWordKind : std::uint8_t {
  kTitleWord = 1 << 0,        // MR, DR, ...: a person's title before the name
  kSuffixWord = 1 << 1,       // JR, III, ESQ, ...: after a person's last name
  kBusinessWord = 1 << 2,     // LLC, INC, TRUST, ...: a business's or an estate's name
  kTradeNameMarker = 1 << 3,  // DBA, D/B/A, T/A, AKA, FKA: a trade name follows
  kCareOfWord = 1 << 4,       // C/O, ATTN, FBO: the name of someone else follows
};

// The form a word is compared in: its ASCII letters in upper case, its
// digits and any "/", nothing else ("d.b.a." gives "DBA", "C/O:" gives
// "C/O", "L.L.C.," gives "LLC").
std::string WordKey(std::string_view word);

// The kinds of a word (NameWordKind bits), by its key: 0 for most words.
std::uint8_t KindsOfWord(std::string_view word);

// True for the white space that separates the words of a name.
inline bool IsWordSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Calls `visit(word)` for each word of `name` in turn: the runs of
// characters between white space. Stops early when `visit` returns false.
template <typename Visit>
void ForEachWord(std::string_view name, Visit&& visit) {
  std::size_t at = 0;
  while (at < name.size()) {
    while (at < name.size() && IsWordSpace(name[at])) ++at;
    const std::size_t start = at;
    while (at < name.size() && !IsWordSpace(name[at])) ++at;
    if (at > start && !visit(name.substr(start, at - start))) return;
  }
}

}  // namespace kestrin
