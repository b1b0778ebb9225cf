/*
 * Starts uploads in memory; a repeated name adds a second entry.
 */
#include "prepare/outputs_in_memory.h"

namespace kestrin {

Report& OutputsInMemory::StartUpload(std::string_view name) {
  return uploads_.emplace_back(std::string(name), Report()).second;
}

}  // namespace kestrin
