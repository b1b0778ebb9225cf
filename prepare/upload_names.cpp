/*
 * Splits a list into upload files by count, names them and recognises those names again; the
 * wording in UploadFileName and IsUploadFileName has to stay the same.
 */
#include "prepare/upload_names.h"

#include <algorithm>
#include <charconv>
#include <system_error>

namespace kestrin {

std::size_t UploadFileCount(std::size_t rows) {
  // Rounds up, so 100,001 rows take 2 files; the max turns the 0 of an empty list into 1.
  return std::max<std::size_t>(1, (rows + kMaxUploadRows - 1) / kMaxUploadRows);
}

std::string UploadFileName(std::size_t part, std::size_t parts) {
  if (parts == 1) return std::string(kUploadFileName);
  return "Ready for TIN Match (" + std::to_string(part) + " of " + std::to_string(parts) + ").txt";
}

bool IsUploadFileName(std::string_view name) {
  if (name == kUploadFileName) return true;
  constexpr std::string_view kStart = "Ready for TIN Match (";
  constexpr std::string_view kEnd = ").txt";
  if (!name.starts_with(kStart) || !name.ends_with(kEnd)) return false;
  name = name.substr(kStart.size(), name.size() - kStart.size() - kEnd.size());
  // Takes a number off the front of `name`; zero, overflow or no digits gives false.
  const auto number = [&name] {
    std::size_t value = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), value);
    name.remove_prefix(static_cast<std::size_t>(end - name.data()));
    return error == std::errc() && value > 0;
  };
  if (!number() || !name.starts_with(" of ")) return false;
  // For "2 of 3" the first call left " of 3"; this leaves "3".
  name.remove_prefix(4);
  return number() && name.empty();
}

}  // namespace kestrin
