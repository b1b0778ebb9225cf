#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kestrin {

// std::filesystem paths from and to Kestrin's UTF-8 paths. A path made from a plain
// std::string is read in the ANSI code page on Windows, which mangles every name that is
// not ASCII ("prüfung" becomes "prÃ¼fung"); these read and give UTF-8 on every system.
std::filesystem::path PathFromUtf8(std::string_view path);
std::string Utf8FromPath(const std::filesystem::path& path);

}  // namespace kestrin
