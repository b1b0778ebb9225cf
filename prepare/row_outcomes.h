#pragma once

#include <variant>

#include "common/failure.h"
#include "common/prepared_list.h"
#include "prepare/list_file.h"
#include "prepare/preparation_run.h"

namespace kestrin {

// Loads the payee list named by `input` as the preparation run does (the
// same kinds, readers, limits and passwords) and runs the same passes over
// it in memory, writing nothing: what became of each row, for joining the
// service's results back to the list. A row removed by a pass while a row it
// had the TIN of stays is "same TIN as" that row; any other removed row
// names the pass. Says why, naming the list, when it cannot be read or is no
// payee list. `options.progress` hears the rows read and may stop it.
std::variant<PreparedList, Failure> PrepareInMemory(const PreparationInput& input,
                                                    const PreparationOptions& options = {});

// The same for the list at `path` loaded already (LoadList: the fuzz targets
// load theirs from memory).
std::variant<PreparedList, Failure> PrepareInMemory(LoadedList loaded, const std::string& path,
                                                    const PreparationOptions& options = {});

}  // namespace kestrin
