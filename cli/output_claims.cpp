#include "cli/output_claims.h"

#include <sys/stat.h>

namespace kestrin {

std::optional<OutputClaims::Identity> OutputClaims::IdentityOf(const std::string& folder) {
  struct stat status {};
  if (::stat(folder.empty() ? "/" : folder.c_str(), &status) != 0) return std::nullopt;
  return Identity{status.st_dev, status.st_ino};
}

std::optional<std::string> OutputClaims::TakenBy(const std::string& folder) const {
  if (const auto identity = IdentityOf(folder)) {
    const auto at = by_identity_.find(*identity);
    if (at != by_identity_.end()) return at->second;
    return std::nullopt;
  }
  const auto at = by_name_.find(folder);
  if (at != by_name_.end()) return at->second;
  return std::nullopt;
}

void OutputClaims::Take(const std::string& folder, const std::string& file) {
  if (const auto identity = IdentityOf(folder)) {
    by_identity_.emplace(*identity, file);
  } else {
    by_name_.emplace(folder, file);
  }
}

}  // namespace kestrin
