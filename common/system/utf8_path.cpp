/*
 * Goes through std::u8string, whose char8_t text std::filesystem takes as UTF-8 whatever the
 * system's own encoding.
 */
#include "common/system/utf8_path.h"

namespace kestrin {

std::filesystem::path PathFromUtf8(std::string_view path) {
  return std::filesystem::path(std::u8string(path.begin(), path.end()));
}

std::string Utf8FromPath(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace kestrin
