#pragma once

#include <cstddef>
#include <span>
#include <string_view>

// A file of ui/res built into the program.
struct EmbeddedFile {
  std::string_view name;
  const unsigned char* data;
  std::size_t size;
};

// Every embedded file, in the order the build listed them.
std::span<const EmbeddedFile> EmbeddedFiles();
