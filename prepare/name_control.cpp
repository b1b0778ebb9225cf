#include "prepare/name_control.h"

#include <algorithm>

#include "prepare/name_words.h"

namespace kestrin {
namespace {

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool HasLetter(std::string_view word) {
  for (const char c : word) {
    if (IsAsciiLetter(c)) return true;
  }
  return false;
}

NameControlText PersonNameControl(std::string_view name) {
  // The last word with a letter that is not a suffix; failing that, the
  // last word with a letter ("JR" alone).
  std::string_view last_name, last_word;
  ForEachWord(name, [&](std::string_view word) {
    if (!HasLetter(word)) return true;
    last_word = word;
    if ((KindsOfWord(word) & kSuffixWord) == 0) last_name = word;
    return true;
  });
  if (last_name.empty()) last_name = last_word;
  // The first part of a hyphenated name that holds a letter.
  std::string_view part;
  for (std::size_t at = 0; at <= last_name.size();) {
    const std::size_t end = std::min(last_name.find('-', at), last_name.size());
    part = last_name.substr(at, end - at);
    if (HasLetter(part)) break;
    at = end + 1;
  }
  NameControlText control;
  for (const char c : part) {
    if (control.full()) break;
    if (IsAsciiLetter(c)) control.Add(Upper(c));
  }
  return control;
}

NameControlText BusinessNameControl(std::string_view name) {
  // Three words are enough to tell whether one word follows "THE".
  std::array<std::string_view, 3> words;
  std::size_t count = 0;
  ForEachWord(name, [&](std::string_view word) {
    words[count++] = word;
    return count < words.size();
  });
  std::size_t skip = 0;  // the bytes of "THE" and the space after it
  if (count > 2 && words[0].size() == 3 && Upper(words[0][0]) == 'T' && Upper(words[0][1]) == 'H' &&
      Upper(words[0][2]) == 'E') {
    skip = static_cast<std::size_t>(words[1].data() - name.data());
  }
  NameControlText control;
  for (const char c : name.substr(skip)) {
    if (control.full()) break;
    if (!IsWordSpace(c)) control.Add(Upper(c));
  }
  return control;
}

}  // namespace

NameControlText NameControl(std::string_view sent_name, std::string_view type) {
  return type == "2" ? PersonNameControl(sent_name) : BusinessNameControl(sent_name);
}

}  // namespace kestrin
