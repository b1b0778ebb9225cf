#include "sheets/xlsx/shared_strings_part.h"

#include "common/text/text.h"
#include "sheets/cell_limit.h"
#include "sheets/xlsx/worksheet_part.h"

namespace kestrin::sheets {

void SharedStringsHandler::Start(std::string_view name, const char**) {
  if (name == "si") {
    // The rest of the table is not needed: every wanted string is read.
    if (wanted_.empty() || count_ > wanted_.last()) {
      done = true;
      return;
    }
    in_item_ = true;
    keep_ = wanted_.Wants(static_cast<std::uint32_t>(count_));
  } else if (keep_) {
    item_.Start(name);
  }
}

void SharedStringsHandler::End(std::string_view name) {
  if (name == "si") {
    if (!in_item_) return;
    in_item_ = false;
    if (keep_) {
      keep_ = false;
      const std::string_view text = item_.Take();
      if (FitsInCell(text)) {
        strings.Add(text);
        if (strings.bytes() > max_bytes_) failure = TooMuchText(max_bytes_);
      } else {
        too_long.push_back(static_cast<std::uint32_t>(count_));
        strings.Add("");
      }
    }
    if (++count_ >= 0xFFFFFFFEu) {
      failure =
          Failure{"the workbook has more than " + GroupedCount(0xFFFFFFFDu) + " shared strings"};
    }
  } else if (keep_) {
    item_.End(name);
  }
}

std::size_t SharedStringsHandler::ReadWhole(std::string_view bytes) {
  constexpr std::string_view kOpen = "<si><t>", kClose = "</t></si>";
  if (!bytes.starts_with(kOpen)) return 0;
  // Most items are a name or a number; a longer one is read the usual way.
  constexpr std::size_t kLongest = 512;
  const std::string_view rest = bytes.substr(kOpen.size(), kLongest);
  std::size_t end = 0;
  while (end < rest.size() && rest[end] != '<' && rest[end] != '&' && rest[end] != '\r') ++end;
  if (!rest.substr(end).starts_with(kClose)) return 0;
  // The events the scanner would have handed on.
  Start("si", nullptr);
  if (done || failure) return kOpen.size();
  Start("t", nullptr);
  Text(rest.substr(0, end));
  End("t");
  End("si");
  return kOpen.size() + end + kClose.size();
}

}  // namespace kestrin::sheets
