/*
 * Loads an .xlsx workbook by following its relationships from the package root to the workbook
 * part, and from there to the styles, the shared strings and the first worksheet. Each step needs
 * what the one before it found, and the first failure ends the load and is returned. Styles, the
 * date system and the shared strings are in place before the cells are parsed, because the cell
 * handler is built on them.
 */
#include "sheets/xlsx_book.h"

#include "sheets/encrypted_package.h"
#include "sheets/package_paths.h"
#include "sheets/relationships_part.h"
#include "sheets/shared_strings_part.h"
#include "sheets/styles_part.h"
#include "sheets/workbook_part.h"
#include "sheets/worksheet_part.h"
#include "sheets/xml_part.h"
#include "sheets/zip_package.h"

namespace kestrin::sheets {
namespace {

// The part of the first sheet that holds cells: chart sheets, macro sheets
// and dialog sheets before it are passed over.
std::optional<std::string> FirstWorksheetPart(const WorkbookHandler& workbook,
                                              const RelationshipsHandler& relationships,
                                              const std::string& folder) {
  // An id without a relationship is skipped like a sheet of another type. With a chart sheet first
  // and a worksheet second, the second one's target is returned. The slash in the suffix makes the
  // whole last segment of the type match.
  for (const std::string& id : workbook.sheet_ids) {
    const Relationship* r = relationships.WithId(id);
    if (r != nullptr && std::string_view(r->type).ends_with("/worksheet")) {
      return ResolveTarget(folder, r->target);
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<Failure> XlsxBook::Load(const std::string& path) {
  // A password-protected workbook is a compound file holding the package
  // encrypted; it is read from memory once decrypted.
  std::string decrypted;
  // Declared after the decrypted bytes, so the package is destroyed before them. The Failure is a
  // placeholder that both branches overwrite.
  std::variant<std::unique_ptr<ZipPackage>, Failure> opened = Failure{};
  if (IsEncryptedPackage(path)) {
    auto package = DecryptPackage(path, options_);
    if (auto* error = std::get_if<Failure>(&package)) return *error;
    decrypted = std::move(std::get<std::string>(package));
    opened = ZipPackage::OpenBytes(decrypted, options_);
  } else {
    opened = ZipPackage::Open(path, options_);
  }
  if (auto* error = std::get_if<Failure>(&opened)) return *error;
  ZipPackage& package = *std::get<std::unique_ptr<ZipPackage>>(opened);

  RelationshipsHandler package_rels;
  if (!package.Has("_rels/.rels"))
    return Failure{"not an .xlsx workbook (no package relationships)"};
  if (auto failure = ParseXmlPart(package, "_rels/.rels", package_rels)) return failure;
  const Relationship* office = package_rels.OfType("/officeDocument");
  if (office == nullptr) return Failure{"not an .xlsx workbook (no workbook part)"};
  // Targets here are relative to the package root, hence the empty folder; those in the workbook's
  // own relationships are resolved against the workbook part's folder.
  const std::string workbook_part = ResolveTarget("", office->target);

  WorkbookHandler workbook;
  if (auto failure = ParseXmlPart(package, workbook_part, workbook)) return failure;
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

  // Stays as constructed when the workbook names no styles. A cell whose style lies past the end
  // of date_styles is read as a plain number, not a date.
  StylesHandler styles;
  if (const Relationship* r = workbook_rels.OfType("/styles")) {
    if (auto failure = ParseXmlPart(package, ResolveTarget(folder, r->target), styles)) {
      return failure;
    }
  }

  Sheet sheet;
  if (const Relationship* r = workbook_rels.OfType("/sharedStrings")) {
    SharedStringsHandler shared;
    if (auto failure =
            ParseXmlPart(package, ResolveTarget(folder, r->target), shared, XmlReader::kFast)) {
      return failure;
    }
    sheet.SetSharedTexts(std::move(shared.strings));
  }

  // The handler keeps references to the sheet and the date styles, so both must outlive the parse.
  WorksheetHandler cells(sheet, styles.date_styles, options_.columns, date_1904_);
  if (auto failure = ParseXmlPart(package, *sheet_part, cells, XmlReader::kFast)) return failure;
  sheet.Finish();
  // Reached only on success: a failed load leaves first_sheet_ as it was, though date_1904_ may
  // already have changed.
  first_sheet_ = std::move(sheet);
  return std::nullopt;
}

}  // namespace kestrin::sheets
