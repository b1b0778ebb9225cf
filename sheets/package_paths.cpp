/*
 * Works out part names inside a package by text alone: a part's folder, its relationships part,
 * and the part a target points to. A folder keeps its trailing slash, because ResolveTarget joins
 * base and target without adding one.
 */
#include "sheets/package_paths.h"

#include <vector>

namespace kestrin::sheets {

std::string FolderOf(std::string_view part) {
  const std::size_t slash = part.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(part.substr(0, slash + 1));
}

// "xl/book.xml" gives "xl/_rels/book.xml.rels", and "book.xml" gives "_rels/book.xml.rels".
std::string RelationshipsPartOf(std::string_view part) {
  const std::size_t slash = part.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? part : part.substr(slash + 1);
  return FolderOf(part) + "_rels/" + std::string(name) + ".rels";
}

std::string ResolveTarget(std::string_view base_folder, std::string_view target) {
  std::string joined;
  if (!target.empty() && target.front() == '/') {
    joined = target.substr(1);
  } else {
    joined = std::string(base_folder) + std::string(target);
  }
  std::vector<std::string_view> pieces;
  // The pieces are views into joined, so it must stay unchanged until resolved is built.
  const std::string_view all(joined);
  std::size_t start = 0;
  while (start <= all.size()) {
    std::size_t end = all.find('/', start);
    if (end == std::string_view::npos) end = all.size();
    const std::string_view piece = all.substr(start, end - start);
    if (piece == "..") {
      // A ".." with nothing left to drop is ignored: "../a" on an empty base gives "a".
      if (!pieces.empty()) pieces.pop_back();
    } else if (!piece.empty() && piece != ".") {
      pieces.push_back(piece);
    }
    start = end + 1;
  }
  std::string resolved;
  for (const std::string_view piece : pieces) {
    if (!resolved.empty()) resolved += '/';
    resolved += piece;
  }
  return resolved;
}

}  // namespace kestrin::sheets
