#include "prepare/plain_letters.h"

#include <utf8proc.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "common/text/utf8.h"

namespace kestrin {
namespace {

struct Spelling {
  char32_t character;
  std::string_view letters;
};

// Latin letters that Unicode does not decompose into a letter and marks.
constexpr std::array<Spelling, 16> kUndecomposedLetters = {{
    {U'\u00C6', "AE"},  // Æ
    {U'\u00D0', "D"},   // Ð
    {U'\u00D8', "O"},   // Ø
    {U'\u00DE', "TH"},  // Þ
    {U'\u00DF', "ss"},  // ß
    {U'\u00E6', "ae"},  // æ
    {U'\u00F0', "d"},   // ð
    {U'\u00F8', "o"},   // ø
    {U'\u00FE', "th"},  // þ
    {U'\u0110', "D"},   // Đ
    {U'\u0111', "d"},   // đ
    {U'\u0131', "i"},   // ı
    {U'\u0141', "L"},   // Ł
    {U'\u0142', "l"},   // ł
    {U'\u0152', "OE"},  // Œ
    {U'\u0153', "oe"},  // œ
}};

bool IsAsciiLetter(utf8proc_int32_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

struct Replacement {
  char32_t character;
  std::string_view plain;
};

constexpr std::array<Replacement, 9> kTypedPunctuation = {{
    {U'\u2018', "'"},  // ‘
    {U'\u2019', "'"},  // ’
    {U'\u02BC', "'"},  // ʼ
    {U'\u2010', "-"},  // ‐
    {U'\u2013', "-"},  // –
    {U'\u2014', "-"},  // —
    {U'\u201C', ""},   // “
    {U'\u201D', ""},   // ”
    {U'\u00A0', " "},  // no-break space
}};

bool ComputeIsCombiningMark(char32_t character) {
  switch (utf8proc_category(static_cast<utf8proc_int32_t>(character))) {
    case UTF8PROC_CATEGORY_MN:
    case UTF8PROC_CATEGORY_MC:
    case UTF8PROC_CATEGORY_ME:
      return true;
    default:
      return false;
  }
}

bool ComputePlainLetters(char32_t character, std::string& out) {
  const auto spelled = std::find_if(kUndecomposedLetters.begin(), kUndecomposedLetters.end(),
                                    [&](const Spelling& s) { return s.character == character; });
  if (spelled != kUndecomposedLetters.end()) {
    out += spelled->letters;
    return true;
  }
  // Canonical decomposition only: "É" is "E" and an acute accent, while
  // compatibility forms such as "ﬁ" or "²" stay what they are.
  std::array<utf8proc_int32_t, 8> parts;
  int boundary = 0;
  const utf8proc_ssize_t count =
      utf8proc_decompose_char(static_cast<utf8proc_int32_t>(character), parts.data(), parts.size(),
                              UTF8PROC_DECOMPOSE, &boundary);
  if (count < 1 || count > static_cast<utf8proc_ssize_t>(parts.size())) return false;
  if (!IsAsciiLetter(parts[0])) return false;
  for (utf8proc_ssize_t i = 1; i < count; ++i) {
    if (!ComputeIsCombiningMark(static_cast<char32_t>(parts[static_cast<std::size_t>(i)])))
      return false;
  }
  out += static_cast<char>(parts[0]);
  return true;
}

// The answers for the two-byte characters (below U+0800: the Latin letters
// and the combining accents), worked out once, so that a list of accented
// names asks the Unicode tables once per character rather than once per use.
struct SmallCharacter {
  char letters[2];
  std::uint8_t count;  // letters to append; 0: not a letter made plain
  bool combining;
};
constexpr char32_t kSmallCharacters = 0x800;

const std::array<SmallCharacter, kSmallCharacters>& SmallCharacters() {
  static const auto table = [] {
    std::array<SmallCharacter, kSmallCharacters> small{};
    std::string letters;
    for (char32_t c = 0; c < kSmallCharacters; ++c) {
      letters.clear();
      if (ComputePlainLetters(c, letters) && letters.size() <= sizeof small[c].letters) {
        small[c].count = static_cast<std::uint8_t>(letters.size());
        std::copy(letters.begin(), letters.end(), small[c].letters);
      }
      small[c].combining = ComputeIsCombiningMark(c);
    }
    return small;
  }();
  return table;
}

}  // namespace

bool AppendPlainLetters(char32_t character, std::string& out) {
  if (character >= kSmallCharacters) return ComputePlainLetters(character, out);
  const SmallCharacter& small = SmallCharacters()[character];
  out.append(small.letters, small.count);
  return small.count > 0;
}

bool IsCombiningMark(char32_t character) {
  if (character >= kSmallCharacters) return ComputeIsCombiningMark(character);
  return SmallCharacters()[character].combining;
}

void AppendPlainPunctuation(std::string_view name, std::string& out) {
  out.reserve(out.size() + name.size());
  for (std::size_t at = 0; at < name.size();) {
    // No typed punctuation is ASCII, and most of a name is: ASCII runs are
    // copied whole.
    std::size_t run = at;
    while (run < name.size() && static_cast<unsigned char>(name[run]) < 0x80) ++run;
    out.append(name, at, run - at);
    at = run;
    if (at == name.size()) break;
    char32_t c = 0;
    const std::size_t length = std::max<std::size_t>(DecodeUtf8(name, at, c), 1);
    const auto typed = std::find_if(kTypedPunctuation.begin(), kTypedPunctuation.end(),
                                    [&](const Replacement& r) { return r.character == c; });
    if (typed != kTypedPunctuation.end()) {
      out += typed->plain;
    } else {
      out.append(name, at, length);
    }
    at += length;
  }
}

}  // namespace kestrin
