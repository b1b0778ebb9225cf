#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "common/failure.h"
#include "common/input/input_file.h"
#include "common/message_sink.h"
#include "common/secrets/password_prompt.h"
#include "common/system/file_system.h"
#include "prepare/list_columns.h"
#include "prepare/list_kinds.h"
#include "prepare/payee_rows.h"

namespace kestrin {

struct LoadedList {
  PayeeRows rows;
  // What the list turned out to be when its name said otherwise, e.g. "an
  // .xlsx workbook named payees.xls"; empty when the name told the truth.
  std::string read_as;
  bool text_list = false;      // read as "TYPE;TIN;NAME;" lines, not as a sheet's columns
  std::size_t blank_rows = 0;  // blank lines or rows, skipped
  // The columns a table's rows were read from; none for a text list.
  std::optional<ListColumns> columns = std::nullopt;
  // The SHA-256 of the list's bytes as they were read, for the report.
  std::string sha256 = {};
};

// Loads the payee list at `path` (named `file_name`, a list of the kind
// `named`) by what its bytes are, as Excel and LibreOffice open files: a
// workbook or a web page whatever its extension; text as a "TYPE;TIN;NAME;"
// list when named as one (the kind's reader), or when named as a workbook and
// its first line is of that form; other text as a table (.csv-like, or
// tab-separated: Excel's "Unicode Text" saved as .txt), whose columns its
// header row names (LoadSheetList). The file is opened once, through `fs`,
// and each of its bytes read once: to tell what it is, to read it and to
// hash it. A list past `limits` is refused as it is read. Says why, naming
// the file, when it cannot be read or is no payee list (LoadTextListFile,
// LoadSheetList). A password-protected workbook's password is asked of
// `passwords` (none: it is refused). `progress` hears how far the reading
// is, and may stop it (Cancellation()).
std::variant<LoadedList, Failure> LoadListFile(const std::string& path,
                                               const std::string& file_name, const ListKind& named,
                                               const ListLimits& limits = {},
                                               const FileSystem& fs = RealFileSystem(),
                                               PasswordPrompt* passwords = nullptr,
                                               ProgressSink& progress = NoProgress());

// The same for a file open already (one in memory: the fuzz targets).
std::variant<LoadedList, Failure> LoadList(const InputFile& file, const std::string& file_name,
                                           const ListKind& named, const ListLimits& limits = {},
                                           PasswordPrompt* passwords = nullptr,
                                           ProgressSink& progress = NoProgress());

// True for a line of the "TYPE;TIN;NAME;" form: a type of one character,
// then at least two more fields.
bool IsPayeeLine(std::string_view line);

}  // namespace kestrin
