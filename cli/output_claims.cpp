/*
 * Maps each output folder to the first file that claimed it, by disk identity where there is one
 * and by spelling otherwise; both methods choose the map by the same test.
 */
#include "cli/output_claims.h"

#include "common/system/path_parts.h"

namespace kestrin {

std::optional<std::string> OutputClaims::TakenBy(const std::string& folder) const {
  if (const auto identity = IdentityOf(FolderPath(folder).c_str())) {
    const auto at = by_identity_.find(*identity);
    if (at != by_identity_.end()) return at->second;
    return std::nullopt;
  }
  const auto at = by_name_.find(folder);
  if (at != by_name_.end()) return at->second;
  return std::nullopt;
}

void OutputClaims::Take(const std::string& folder, const std::string& file) {
  if (const auto identity = IdentityOf(FolderPath(folder).c_str())) {
    // emplace leaves an existing entry alone, so the first claimant stays.
    by_identity_.emplace(*identity, file);
  } else {
    by_name_.emplace(folder, file);
  }
}

}  // namespace kestrin
