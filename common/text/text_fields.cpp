#include "common/text/text_fields.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

namespace kestrin {

LineFieldViews CutLineViews(std::string_view line, std::size_t type_length) {
  return CutLineViews(line, type_length, FindLineSeparators(line, type_length));
}

namespace {

// Notes the ";" of `semicolons` (bit k: the byte at `at + k`) in `found`,
// up to the first kMost.
void AddSeparators(LineSeparators& found, std::size_t at, unsigned semicolons) {
  for (; semicolons != 0 && found.count < LineSeparators::kMost; semicolons &= semicolons - 1) {
    found.at[found.count++] = at + static_cast<std::size_t>(std::countr_zero(semicolons));
  }
}

// The one scan behind FindLineSeparators and ScanLine: the ";" of `bytes`
// from `from` on into `found`, and whether every byte is below 0x80; with
// `kAtLineEnd`, up to the first LF or CR only. Returns where it stopped: that
// line end, or the size of `bytes`. Sixteen bytes a step, every kind of byte
// it looks for told at once; it never reads outside `bytes`.
template <bool kAtLineEnd>
std::size_t Scan(std::string_view bytes, std::size_t from, LineSeparators& found) {
  const char* const data = bytes.data();
  const std::size_t size = bytes.size();
  unsigned high = 0;  // the high bits seen, or-ed
  std::size_t at = 0;
#if defined(__SSE2__) || defined(_M_X64)
  const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r'), semicolon = _mm_set1_epi8(';');
  for (; at + 16 <= size; at += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
    auto semicolons = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, semicolon)));
    auto highs = static_cast<unsigned>(_mm_movemask_epi8(block));
    // The ";" before `from` (the type's) do not count.
    if (at < from) semicolons &= from - at >= 16 ? 0u : ~((1u << (from - at)) - 1);
    if constexpr (kAtLineEnd) {
      const auto ends = static_cast<unsigned>(
          _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(block, lf), _mm_cmpeq_epi8(block, cr))));
      if (ends != 0) {
        const unsigned before = (ends & (0u - ends)) - 1;  // the bytes before the line end
        AddSeparators(found, at, semicolons & before);
        found.ascii = (high | (highs & before)) == 0;
        return at + static_cast<std::size_t>(std::countr_zero(ends));
      }
    }
    high |= highs;
    AddSeparators(found, at, semicolons);
  }
#endif
  // What is left, a byte at a time (all of it where there is no SSE2).
  for (; at < size; ++at) {
    const char c = data[at];
    if (kAtLineEnd && (c == '\n' || c == '\r')) break;
    high |= static_cast<unsigned char>(c) & 0x80u;
    if (c == ';' && at >= from && found.count < LineSeparators::kMost) found.at[found.count++] = at;
  }
  found.ascii = high == 0;
  return at;
}

}  // namespace

LineSeparators FindLineSeparators(std::string_view line, std::size_t type_length) {
  // From the type's end: a ";" at position 0 does not count, so a line's
  // first character is always its type and the TIN starts after the next
  // ";" (the list and results files agree). The bytes of a multi-byte type
  // are never ";".
  LineSeparators found;
  Scan<false>(line, std::max<std::size_t>(type_length, 1), found);
  return found;
}

std::size_t ScanLine(std::string_view bytes, LineSeparators& separators) {
  separators.count = 0;
  return Scan<true>(bytes, 1, separators);
}

std::string_view NameWithoutSeparators(std::string_view name, std::string& buffer) {
  if (name.find(';') == std::string_view::npos) return name;
  buffer.assign(name);
  std::erase(buffer, ';');
  return buffer;
}

}  // namespace kestrin
