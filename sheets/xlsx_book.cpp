#include "sheets/xlsx_book.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

#include "sheets/date_system.h"
#include "sheets/number_format.h"
#include "sheets/xml_part.h"
#include "sheets/zip_package.h"

namespace kestrin::sheets {
namespace {

bool EndsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// A relationship's target as a part name: absolute targets ("/xl/x.xml")
// start at the package root, others at the folder of the part that owns them.
std::string ResolveTarget(std::string_view base_folder, std::string_view target) {
  std::string joined;
  if (!target.empty() && target.front() == '/') {
    joined = target.substr(1);
  } else {
    joined = std::string(base_folder) + std::string(target);
  }
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= joined.size()) {
    std::size_t end = joined.find('/', start);
    if (end == std::string::npos) end = joined.size();
    const std::string piece = joined.substr(start, end - start);
    if (piece == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!piece.empty() && piece != ".") {
      parts.push_back(piece);
    }
    start = end + 1;
  }
  std::string resolved;
  for (const std::string& piece : parts) {
    if (!resolved.empty()) resolved += '/';
    resolved += piece;
  }
  return resolved;
}

std::string FolderOf(const std::string& part) {
  const std::size_t slash = part.rfind('/');
  return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

std::string RelsOf(const std::string& part) {
  const std::size_t slash = part.rfind('/');
  const std::string name = slash == std::string::npos ? part : part.substr(slash + 1);
  return FolderOf(part) + "_rels/" + name + ".rels";
}

bool ParseUnsigned(std::string_view text, std::uint32_t* value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *value);
  return error == std::errc() && end == text.data() + text.size();
}

// Strings may carry characters XML cannot hold written as _xHHHH_.
void DecodeEscapes(std::string& text) {
  if (text.find("_x") == std::string::npos) return;
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '_' && i + 6 < text.size() && text[i + 1] == 'x' && text[i + 6] == '_') {
      std::uint32_t code = 0;
      const auto [end, error] = std::from_chars(text.data() + i + 2, text.data() + i + 6, code, 16);
      if (error == std::errc() && end == text.data() + i + 6) {
        if (code < 0x80) {
          out += static_cast<char>(code);
        } else if (code < 0x800) {
          out += static_cast<char>(0xC0 | (code >> 6));
          out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
          out += static_cast<char>(0xE0 | (code >> 12));
          out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
          out += static_cast<char>(0x80 | (code & 0x3F));
        }
        i += 6;
        continue;
      }
    }
    out += text[i];
  }
  text = std::move(out);
}

struct Relationship {
  std::string id;
  std::string type;
  std::string target;
};

class RelationshipsHandler : public XmlHandler {
 public:
  void Start(std::string_view name, const char** attributes) override {
    if (name != "Relationship") return;
    const char* mode = FindAttribute(attributes, "TargetMode");
    if (mode != nullptr && std::strcmp(mode, "External") == 0) return;
    const char* id = FindAttribute(attributes, "Id");
    const char* type = FindAttribute(attributes, "Type");
    const char* target = FindAttribute(attributes, "Target");
    if (id == nullptr || type == nullptr || target == nullptr) return;
    found.push_back({id, type, target});
  }
  void End(std::string_view) override {}

  const Relationship* OfType(std::string_view tail) const {
    for (const auto& r : found) {
      if (EndsWith(r.type, tail)) return &r;
    }
    return nullptr;
  }
  const Relationship* WithId(std::string_view id) const {
    for (const auto& r : found) {
      if (r.id == id) return &r;
    }
    return nullptr;
  }

  std::vector<Relationship> found;
};

class WorkbookHandler : public XmlHandler {
 public:
  void Start(std::string_view name, const char** attributes) override {
    if (name == "workbookPr") {
      const char* value = FindAttribute(attributes, "date1904");
      date_1904 =
          value != nullptr && (std::strcmp(value, "1") == 0 || std::strcmp(value, "true") == 0);
    } else if (name == "sheet" && !has_sheet) {
      const char* id = FindAttribute(attributes, "id", true);
      if (id != nullptr) {
        first_sheet_id = id;
        has_sheet = true;
      }
    }
  }
  void End(std::string_view) override {}

  bool date_1904 = false;
  bool has_sheet = false;
  std::string first_sheet_id;
};

// Which cell formats (by their index in cellXfs) show dates.
class StylesHandler : public XmlHandler {
 public:
  void Start(std::string_view name, const char** attributes) override {
    if (name == "numFmt") {
      const char* id = FindAttribute(attributes, "numFmtId");
      const char* code = FindAttribute(attributes, "formatCode");
      std::uint32_t value = 0;
      if (id != nullptr && code != nullptr && ParseUnsigned(id, &value) && IsDateFormatCode(code)) {
        custom_dates.push_back(value);
      }
    } else if (name == "cellXfs") {
      in_cell_xfs = true;
    } else if (name == "xf" && in_cell_xfs) {
      const char* id = FindAttribute(attributes, "numFmtId");
      std::uint32_t value = 0;
      bool is_date = false;
      if (id != nullptr && ParseUnsigned(id, &value)) {
        is_date = IsBuiltInDateFormat(value);
        for (std::uint32_t custom : custom_dates) is_date = is_date || custom == value;
      }
      date_styles.push_back(is_date);
    }
  }
  void End(std::string_view name) override {
    if (name == "cellXfs") in_cell_xfs = false;
  }

  std::vector<std::uint32_t> custom_dates;  // numFmts come before cellXfs
  std::vector<bool> date_styles;
  bool in_cell_xfs = false;
};

// Collects the text of a string item: plain <t>, or the <t> of every rich
// text run joined; phonetic runs (<rPh>) are not part of the text.
class StringItem {
 public:
  void Start(std::string_view name) {
    if (name == "rPh") ++in_phonetic_;
    if (name == "t" && in_phonetic_ == 0) in_text_ = true;
  }
  void End(std::string_view name) {
    if (name == "rPh" && in_phonetic_ > 0) --in_phonetic_;
    if (name == "t") in_text_ = false;
  }
  void Text(std::string_view text) {
    if (in_text_) text_.append(text);
  }
  std::string Take() {
    DecodeEscapes(text_);
    std::string text = std::move(text_);
    text_.clear();
    in_text_ = false;
    in_phonetic_ = 0;
    return text;
  }

 private:
  std::string text_;
  bool in_text_ = false;
  int in_phonetic_ = 0;
};

class SharedStringsHandler : public XmlHandler {
 public:
  void Start(std::string_view name, const char**) override {
    if (name == "si") {
      in_item_ = true;
    } else if (in_item_) {
      item_.Start(name);
    }
  }
  void End(std::string_view name) override {
    if (name == "si") {
      in_item_ = false;
      if (strings.size() >= 0xFFFFFFFEu) {
        failure = BookError{"the workbook has too many shared strings"};
        return;
      }
      strings.Add(item_.Take());
    } else if (in_item_) {
      item_.End(name);
    }
  }
  void Text(std::string_view text) override {
    if (in_item_) item_.Text(text);
  }

  TextPool strings;

 private:
  StringItem item_;
  bool in_item_ = false;
};

// Cell references such as "AB12": zero-based column and row.
bool ParseReference(const char* reference, std::uint32_t* row, std::uint32_t* column) {
  std::uint32_t col = 0;
  const char* p = reference;
  for (; *p >= 'A' && *p <= 'Z'; ++p) {
    col = col * 26 + static_cast<std::uint32_t>(*p - 'A' + 1);
    if (col > kMaxColumns) return false;
  }
  std::uint32_t r = 0;
  if (col == 0 || !ParseUnsigned(p, &r) || r == 0 || r > kMaxRows) return false;
  *column = col - 1;
  *row = r - 1;
  return true;
}

bool ParseIsoDate(std::string_view text, bool date_1904, double* serial) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0;
  double second = 0;
  const int fields = std::sscanf(std::string(text).c_str(), "%d-%d-%dT%d:%d:%lf", &year, &month,
                                 &day, &hour, &minute, &second);
  if (fields < 3 || year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) {
    return false;
  }
  *serial =
      SerialFromDate(year, month, day, (hour * 3600 + minute * 60 + second) / 86400.0, date_1904);
  return true;
}

class SheetHandler : public XmlHandler {
 public:
  SheetHandler(Sheet& sheet, const std::vector<bool>& date_styles, std::uint32_t columns,
               bool date_1904)
      : sheet_(sheet), date_styles_(date_styles), columns_(columns), date_1904_(date_1904) {}

  void Start(std::string_view name, const char** attributes) override {
    if (in_cell_) {
      if (name == "v") {
        in_value_ = true;
        has_value_ = true;
      } else if (name == "is") {
        in_inline_ = true;
        has_value_ = true;
      } else if (in_inline_) {
        inline_.Start(name);
      }
      return;
    }
    if (name == "c") {
      StartCell(attributes);
    } else if (name == "row") {
      const char* r = FindAttribute(attributes, "r");
      std::uint32_t number = 0;
      if (r != nullptr) {
        if (!ParseUnsigned(r, &number) || number == 0 || number > kMaxRows) {
          failure = BookError{"the workbook is damaged (row number \"" + std::string(r) + "\")"};
          return;
        }
        row_ = number - 1;
      } else {
        row_ = next_row_;
      }
      next_row_ = row_ + 1;
      next_column_ = 0;
    }
  }

  void End(std::string_view name) override {
    if (!in_cell_) return;
    if (name == "c") {
      EndCell();
    } else if (name == "v") {
      in_value_ = false;
    } else if (name == "is") {
      in_inline_ = false;
    } else if (in_inline_) {
      inline_.End(name);
    }
  }

  void Text(std::string_view text) override {
    if (in_value_) {
      value_.append(text);
    } else if (in_inline_) {
      inline_.Text(text);
    }
  }

 private:
  void StartCell(const char** attributes) {
    in_cell_ = true;
    has_value_ = false;
    value_.clear();
    type_ = 'n';
    style_ = 0;
    const char* reference = nullptr;
    const char* type = nullptr;
    const char* style = nullptr;
    for (const char** a = attributes; *a != nullptr; a += 2) {
      const char* n = a[0];
      if (n[0] == 'r' && n[1] == 0)
        reference = a[1];
      else if (n[0] == 't' && n[1] == 0)
        type = a[1];
      else if (n[0] == 's' && n[1] == 0)
        style = a[1];
    }
    if (reference != nullptr) {
      if (!ParseReference(reference, &cell_row_, &cell_column_)) {
        failure = BookError{"the workbook is damaged (cell reference \"" + std::string(reference) +
                            "\")"};
        return;
      }
    } else {
      cell_row_ = row_;
      cell_column_ = next_column_;
      if (cell_column_ >= kMaxColumns) {
        failure = BookError{"the workbook is damaged (too many cells in row " +
                            std::to_string(row_ + 1) + ")"};
        return;
      }
    }
    next_column_ = cell_column_ + 1;
    if (type != nullptr) {
      if (std::strcmp(type, "s") == 0)
        type_ = 's';
      else if (std::strcmp(type, "str") == 0)
        type_ = 'f';
      else if (std::strcmp(type, "inlineStr") == 0)
        type_ = 'i';
      else if (std::strcmp(type, "b") == 0)
        type_ = 'b';
      else if (std::strcmp(type, "e") == 0)
        type_ = 'e';
      else if (std::strcmp(type, "d") == 0)
        type_ = 'd';
    }
    if (style != nullptr && !ParseUnsigned(style, &style_)) style_ = 0;
  }

  void EndCell() {
    in_cell_ = false;
    in_value_ = false;
    in_inline_ = false;
    const std::uint32_t row = cell_row_;
    const std::uint32_t column = cell_column_;
    if (column >= columns_) {
      sheet_.NoteRow(row);
      inline_.Take();
      return;
    }
    if (!has_value_) {
      sheet_.AddOther(row, column, CellKind::kBlank);
      return;
    }
    switch (type_) {
      case 's': {
        std::uint32_t index = 0;
        if (!ParseUnsigned(value_, &index) || index >= sheet_.shared_text_count()) {
          failure = BookError{"the workbook is damaged (shared string \"" + value_ +
                              "\" does not exist)"};
          return;
        }
        sheet_.AddSharedText(row, column, index);
        return;
      }
      case 'f': {
        std::string text = value_;
        DecodeEscapes(text);
        sheet_.AddText(row, column, text);
        return;
      }
      case 'i':
        sheet_.AddText(row, column, inline_.Take());
        return;
      case 'b':
        sheet_.AddOther(row, column, CellKind::kBoolean);
        return;
      case 'e':
        sheet_.AddOther(row, column, CellKind::kError);
        return;
      case 'd': {
        double serial = 0;
        if (ParseIsoDate(value_, date_1904_, &serial)) {
          sheet_.AddNumber(row, column, serial, true);
        } else {
          sheet_.AddOther(row, column, CellKind::kError);
        }
        return;
      }
      default: {
        double number = 0;
        const char* first = value_.data();
        const char* last = first + value_.size();
        while (first < last && *first == ' ') ++first;
        const auto [end, error] = std::from_chars(first, last, number);
        if (value_.empty()) {
          sheet_.AddOther(row, column, CellKind::kBlank);
        } else if (error != std::errc() || end != last || !std::isfinite(number)) {
          sheet_.AddOther(row, column, CellKind::kError);
        } else {
          const bool is_date = style_ < date_styles_.size() && date_styles_[style_];
          sheet_.AddNumber(row, column, number, is_date);
        }
      }
    }
  }

  Sheet& sheet_;
  const std::vector<bool>& date_styles_;
  std::uint32_t columns_;
  bool date_1904_;

  std::uint32_t row_ = 0;
  std::uint32_t next_row_ = 0;
  std::uint32_t next_column_ = 0;
  bool in_cell_ = false;
  bool in_value_ = false;
  bool in_inline_ = false;
  bool has_value_ = false;
  std::uint32_t cell_row_ = 0;
  std::uint32_t cell_column_ = 0;
  char type_ = 'n';
  std::uint32_t style_ = 0;
  std::string value_;
  StringItem inline_;
};

}  // namespace

std::optional<BookError> XlsxBook::Load(const std::string& path) {
  auto opened = ZipPackage::Open(path, options_);
  if (auto* error = std::get_if<BookError>(&opened)) return *error;
  ZipPackage& package = *std::get<std::unique_ptr<ZipPackage>>(opened);

  RelationshipsHandler package_rels;
  if (!package.Has("_rels/.rels"))
    return BookError{"not an .xlsx workbook (no package relationships)"};
  if (auto failure = ParseXmlPart(package, "_rels/.rels", package_rels)) return failure;
  const Relationship* office = package_rels.OfType("/officeDocument");
  if (office == nullptr) return BookError{"not an .xlsx workbook (no workbook part)"};
  const std::string workbook_part = ResolveTarget("", office->target);

  WorkbookHandler workbook;
  if (auto failure = ParseXmlPart(package, workbook_part, workbook)) return failure;
  date_1904_ = workbook.date_1904;
  if (!workbook.has_sheet) return BookError{"the workbook has no sheet"};

  RelationshipsHandler workbook_rels;
  const std::string rels_part = RelsOf(workbook_part);
  if (auto failure = ParseXmlPart(package, rels_part, workbook_rels)) return failure;
  const std::string folder = FolderOf(workbook_part);
  const Relationship* sheet_rel = workbook_rels.WithId(workbook.first_sheet_id);
  if (sheet_rel == nullptr) return BookError{"the workbook's first sheet is missing"};
  const std::string sheet_part = ResolveTarget(folder, sheet_rel->target);
  if (!package.Has(sheet_part)) return BookError{"the workbook's first sheet is missing"};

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

  SheetHandler cells(sheet, styles.date_styles, options_.columns, date_1904_);
  if (auto failure = ParseXmlPart(package, sheet_part, cells, XmlReader::kFast)) return failure;
  sheet.Finish();
  first_sheet_ = std::move(sheet);
  return std::nullopt;
}

}  // namespace kestrin::sheets
