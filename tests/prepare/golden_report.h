#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/input/file_digest.h"
#include "common/version.h"
#include "support/temp_folder.h"

namespace kestrin::testing {

// Whether the golden files are to be made again from what the runs write
// (KESTRIN_UPDATE_GOLDEN=1), after a change that alters the outputs on
// purpose: each golden file is rewritten the first time a test of the
// process compares with it, and every later comparison is held to it.
inline bool UpdatingGoldenFiles() {
  const char* update = std::getenv("KESTRIN_UPDATE_GOLDEN");
  return update != nullptr && std::string_view(update) == "1";
}

// Rewrites the golden file `fixture` (under tests/fixtures/) as `golden`,
// once a process, when the golden files are being made again.
inline void UpdateGoldenFile(const std::string& fixture, const std::string& golden) {
  static std::set<std::string> rewritten;
  if (!UpdatingGoldenFiles() || !rewritten.insert(fixture).second) return;
  WriteBytes(FixturePath(fixture), golden);
}

// The markers of a golden report and what they stand for in the run on the
// list at `list`: what differs from copy to copy of the list, @PATH@ the
// list's path and @SHA256@ its SHA-256, and what changes with each release,
// @VERSION@ Kestrin's version.
inline std::vector<std::pair<std::string, std::string>> ReportMarkers(const std::string& list) {
  return {{"@PATH@", list},
          {"@SHA256@", Sha256Hex(ReadBytes(list))},
          {"@VERSION@", std::string(KestrinVersion())}};
}

inline std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// The golden report `fixture` as the run on the list at `list` must write
// it, its markers replaced. `written` is what the run wrote: when the
// golden files are being made again, it becomes the golden file, its
// markers put back (the run's date is the tests' fixed one).
inline std::string ExpectedReport(const std::string& fixture, const std::string& list,
                                  const std::string& written) {
  const auto markers = ReportMarkers(list);
  if (UpdatingGoldenFiles()) {
    std::string golden = written;
    for (const auto& [marker, value] : markers) golden = ReplaceAll(golden, value, marker);
    std::string again = golden;
    for (const auto& [marker, value] : markers) again = ReplaceAll(again, marker, value);
    if (again == written) {
      UpdateGoldenFile(fixture, golden);
    } else {
      ADD_FAILURE() << fixture << " is not rewritten: the report holds a marker's text of its own";
    }
  }
  std::string text = ReadBytes(FixturePath(fixture));
  for (const auto& [marker, value] : markers) text = ReplaceAll(text, marker, value);
  return text;
}

// The golden upload file `fixture`, which holds no markers; `written`, what
// the run wrote, becomes it when the golden files are being made again.
inline std::string ExpectedUpload(const std::string& fixture, const std::string& written) {
  UpdateGoldenFile(fixture, written);
  return ReadBytes(FixturePath(fixture));
}

}  // namespace kestrin::testing
