#pragma once

#include <string>

#include "common/input/file_digest.h"
#include "common/version.h"
#include "support/temp_folder.h"

namespace kestrin::testing {

// The golden report `fixture` (under tests/fixtures/) as the run on the list
// at `list` must write it: its markers stand for what differs from copy to
// copy of the list, @PATH@ the list's path and @SHA256@ its SHA-256, and
// for what changes with each release, @VERSION@ Kestrin's version.
inline std::string ExpectedReport(const std::string& fixture, const std::string& list) {
  std::string text = ReadBytes(FixturePath(fixture));
  const std::string values[][2] = {{"@PATH@", list},
                                   {"@SHA256@", Sha256Hex(ReadBytes(list))},
                                   {"@VERSION@", std::string(KestrinVersion())}};
  for (const auto& [marker, value] : values) {
    for (std::size_t at = text.find(marker); at != std::string::npos;
         at = text.find(marker, at + value.size())) {
      text.replace(at, marker.size(), value);
    }
  }
  return text;
}

}  // namespace kestrin::testing
