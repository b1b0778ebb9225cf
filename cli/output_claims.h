#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "common/system/file_system.h"

namespace kestrin {

// The output folders that the files of one command have written into. The
// outputs have fixed names, so a later file whose outputs go to the same
// folder would overwrite an earlier file's: it is refused instead. Folders
// are compared as the disk sees them (links and other spellings of one
// folder are the same folder).
class OutputClaims {
 public:
  // The file whose outputs are in `folder` already, if any.
  std::optional<std::string> TakenBy(const std::string& folder) const;
  // Records that `file`'s outputs are now in `folder`.
  void Take(const std::string& folder, const std::string& file);

 private:
  std::map<FileIdentity, std::string> by_identity_;
  std::map<std::string, std::string> by_name_;  // folders that cannot be looked at
};

}  // namespace kestrin
