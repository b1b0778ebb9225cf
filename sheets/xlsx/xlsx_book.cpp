#include "sheets/xlsx/xlsx_book.h"

#include <algorithm>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "sheets/cell_limit.h"
#include "sheets/container/zip_package.h"
#include "sheets/xlsx/package_paths.h"
#include "sheets/xlsx/relationships_part.h"
#include "sheets/xlsx/shared_strings_part.h"
#include "sheets/xlsx/styles_part.h"
#include "sheets/xlsx/wanted_strings.h"
#include "sheets/xlsx/workbook_part.h"
#include "sheets/xlsx/worksheet_part.h"
#include "sheets/xml/xml_part.h"

namespace kestrin::sheets {
namespace {

// The part of the first sheet that holds cells: chart sheets, macro sheets
// and dialog sheets before it are passed over.
std::optional<std::string> FirstWorksheetPart(const WorkbookHandler& workbook,
                                              const RelationshipsHandler& relationships,
                                              const std::string& folder) {
  for (const std::string& id : workbook.sheet_ids) {
    const Relationship* r = relationships.WithId(id);
    if (r != nullptr && std::string_view(r->type).ends_with("/worksheet")) {
      return ResolveTarget(folder, r->target);
    }
  }
  return std::nullopt;
}

// The workbook part the package's relationships name, or why there is none.
std::variant<std::string, Failure> WorkbookPartOf(ZipPackage& package) {
  if (!package.Has("_rels/.rels")) {
    return Failure{"not an .xlsx workbook (no package relationships)"};
  }
  RelationshipsHandler package_rels;
  if (auto failure = ParseXmlPart(package, "_rels/.rels", package_rels)) return *failure;
  const Relationship* office = package_rels.OfType("/officeDocument");
  if (office == nullptr) return Failure{"not an .xlsx workbook (no workbook part)"};
  std::string part = ResolveTarget("", office->target);
  // Excel's binary workbook keeps the same package with binary parts.
  if (part.ends_with(".bin")) {
    return Failure{
        "the workbook is an Excel binary workbook (.xlsb), which is not read (save it as .xlsx)"};
  }
  return part;
}

// The part of `type` ("/styles") the workbook's relationships name; "" when
// they name none.
std::string NamedPart(const RelationshipsHandler& relationships, const std::string& folder,
                      std::string_view type) {
  const Relationship* r = relationships.OfType(type);
  return r == nullptr ? std::string() : ResolveTarget(folder, r->target);
}

// Reads the strings of the shared string table that the sheet's kept cells
// use into the sheet (the table part is "" when the workbook names none).
std::optional<Failure> ReadSharedStrings(ZipPackage& package, const std::string& part,
                                         std::uint64_t max_text_bytes, Sheet& sheet) {
  const WantedStrings wanted([&sheet](const auto& note) {
    sheet.ForEachSharedText([&note](std::uint32_t, std::uint32_t, std::uint32_t index) {
      note(index);
      return true;
    });
  });
  if (!package.Has(part)) {
    if (wanted.empty()) return std::nullopt;
    std::optional<Failure> failure;
    sheet.ForEachSharedText([&](std::uint32_t, std::uint32_t, std::uint32_t index) {
      failure = MissingSharedString(std::to_string(index), part);
      return false;
    });
    return failure;
  }

  // They and the sheet's own texts together.
  SharedStringsHandler shared(
      wanted, max_text_bytes - std::min<std::uint64_t>(max_text_bytes, sheet.text_bytes()));
  if (auto failure = ParseXmlPart(package, part, shared, XmlReader::kFast)) return failure;
  // The first cell in the sheet's order whose string is missing or too long.
  std::optional<Failure> failure;
  sheet.ForEachSharedText([&](std::uint32_t row, std::uint32_t column, std::uint32_t index) {
    if (index >= shared.count()) {
      failure = MissingSharedString(std::to_string(index));
    } else if (std::binary_search(shared.too_long.begin(), shared.too_long.end(), index)) {
      failure = CellTooLong(row, column);
    }
    return !failure;
  });
  if (failure) return failure;
  sheet.ResolveSharedTexts(std::move(shared.strings),
                           [&wanted](std::uint32_t index) { return wanted.RankOf(index); });
  return std::nullopt;
}

}  // namespace

std::optional<Failure> XlsxBook::Load(const ByteSource& source) {
  SourcePackage source_package(source);
  auto opened = source_package.Open(options_);
  if (auto* error = std::get_if<Failure>(&opened)) return *error;
  ZipPackage& package = *std::get<ZipPackage*>(opened);

  auto found = WorkbookPartOf(package);
  if (auto* error = std::get_if<Failure>(&found)) return *error;
  const std::string& workbook_part = std::get<std::string>(found);
  WorkbookHandler workbook;
  if (auto failure = ParseXmlPart(package, workbook_part, workbook)) return failure;
  // A word processor's or a presentation's package is built the same way.
  if (!workbook.is_workbook) {
    return Failure{"not an .xlsx workbook (it is another kind of document)"};
  }
  date_1904_ = workbook.date_1904;
  if (workbook.sheet_ids.empty()) return Failure{"the workbook has no sheet"};

  RelationshipsHandler workbook_rels;
  if (auto failure = ParseXmlPart(package, RelationshipsPartOf(workbook_part), workbook_rels)) {
    return failure;
  }
  const std::string folder = PartFolderOf(workbook_part);
  const auto sheet_part = FirstWorksheetPart(workbook, workbook_rels, folder);
  if (!sheet_part || !package.Has(*sheet_part)) {
    return Failure{"the workbook's first sheet is missing"};
  }

  // A part the workbook names but the package lacks is read as empty, as
  // Excel repairs such a workbook: without styles every number is a number;
  // without shared strings only a cell that needs one is an error.
  StylesHandler styles;
  const std::string styles_part = NamedPart(workbook_rels, folder, "/styles");
  if (package.Has(styles_part)) {
    if (auto failure = ParseXmlPart(package, styles_part, styles)) return failure;
  }
  // The sheet first: of the shared strings, only those its kept cells use
  // are kept.
  Sheet sheet;
  WorksheetHandler cells(sheet, styles.date_styles, options_.columns, date_1904_);
  cells.set_max_text_bytes(options_.max_text_bytes);
  const std::string strings_part = NamedPart(workbook_rels, folder, "/sharedStrings");
  // The columns are chosen from the first rows' texts, shared ones too,
  // before the sheet's shared strings are read: a copy of those rows is
  // given the strings they use. A failure to read them is the whole
  // sheet's to tell, once it is read.
  std::optional<ColumnChoice> choice;
  if (options_.column_choice != nullptr) {
    choice = ColumnChoice{options_.column_choice->rows, [&](const Sheet& first_rows) {
                            Sheet resolved = first_rows;
                            (void)ReadSharedStrings(package, strings_part, options_.max_text_bytes,
                                                    resolved);
                            return options_.column_choice->choose(resolved);
                          }};
    sheet.ChooseColumnsWith(&*choice);
  }
  if (auto failure = ParseXmlPart(package, *sheet_part, cells, XmlReader::kFast)) return failure;
  // The strings before the merged ranges: a cell a range blanks is refused
  // all the same when its string is missing or too long.
  if (auto failure = ReadSharedStrings(package, strings_part, options_.max_text_bytes, sheet)) {
    return failure;
  }
  sheet.BlankCovered(cells.TakeMergedRanges());
  sheet.Finish();
  first_sheet_ = std::move(sheet);
  return std::nullopt;
}

}  // namespace kestrin::sheets
