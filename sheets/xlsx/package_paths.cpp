#include "sheets/xlsx/package_paths.h"

#include "common/system/path_parts.h"

namespace kestrin::sheets {

std::string PartFolderOf(std::string_view part) {
  const std::size_t slash = part.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(part.substr(0, slash + 1));
}

std::string RelationshipsPartOf(std::string_view part) {
  const std::size_t slash = part.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? part : part.substr(slash + 1);
  return PartFolderOf(part) + "_rels/" + std::string(name) + ".rels";
}

std::string ResolveTarget(std::string_view base_folder, std::string_view target) {
  std::string joined;
  if (!target.empty() && target.front() == '/') {
    joined = target.substr(1);
  } else {
    joined = std::string(base_folder) + std::string(target);
  }
  std::string resolved;
  for (const std::string& piece : FoldComponents(joined)) {
    if (!resolved.empty()) resolved += '/';
    resolved += piece;
  }
  return resolved;
}

}  // namespace kestrin::sheets
