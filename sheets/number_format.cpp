/*
 * Tells whether a number format shows a date or a time, from its built-in id or from one pass over
 * its format code that stops at the first date letter outside the passages it skips.
 */
#include "sheets/number_format.h"

#include <cctype>

namespace kestrin::sheets {

bool IsBuiltInDateFormat(std::uint32_t id) {
  // 14-22 dates and times, 27-36 and 50-58 East Asian dates, 45-47 times.
  return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) ||
         (id >= 50 && id <= 58);
}

bool IsDateFormatCode(std::string_view code) {
  for (std::size_t i = 0; i < code.size(); ++i) {
    const char c = code[i];
    switch (c) {
      case '"': {
        // The search starts after the opening quote, and i moves to the closing one, so the loop
        // goes on behind it.
        const std::size_t close = code.find('"', i + 1);
        if (close == std::string_view::npos) return false;
        i = close;
        break;
      }
      case '\\':
      case '_':
      case '*':
        ++i;  // the next character is shown as it is, or is padding
        break;
      case '[': {
        const std::size_t close = code.find(']', i + 1);
        if (close == std::string_view::npos) return false;
        const std::string_view inside = code.substr(i + 1, close - i - 1);
        // Only a section made wholly of h, m and s counts: [mm] returns true, while [Red] fails at
        // its R and is skipped, d included.
        bool elapsed = !inside.empty();
        for (char e : inside) {
          const char l = static_cast<char>(std::tolower(static_cast<unsigned char>(e)));
          if (l != 'h' && l != 'm' && l != 's') elapsed = false;
        }
        if (elapsed) return true;
        i = close;
        break;
      }
      default:
        switch (std::tolower(static_cast<unsigned char>(c))) {
          case 'd':
          case 'm':
          case 'y':
          case 'h':
          case 's':
            return true;
          default:
            break;
        }
    }
  }
  return false;
}

}  // namespace kestrin::sheets
