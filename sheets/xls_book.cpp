#include "sheets/xls_book.h"

#include <freexl.h>

#include <cstdio>

#include "sheets/biff_formulas.h"
#include "sheets/cell_record.h"
#include "sheets/compound_file.h"
#include "sheets/date_system.h"
#include "sheets/isolated_call.h"

namespace kestrin::sheets {
namespace {

std::string FreeXlReason(int code) {
  switch (code) {
    case FREEXL_FILE_NOT_FOUND:
      return "No such file or directory";
    case FREEXL_INSUFFICIENT_MEMORY:
      return "out of memory";
    case FREEXL_INVALID_CFBF_HEADER:
    case FREEXL_CFBF_INVALID_SIGNATURE:
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
    case FREEXL_BIFF_INVALID_BOF:
      return "not an .xls workbook";
    case FREEXL_CFBF_READ_ERROR:
    case FREEXL_CFBF_SEEK_ERROR:
      return "the workbook is damaged or truncated";
    default:
      return "the workbook is damaged (FreeXL error " + std::to_string(code) + ")";
  }
}

// FreeXL gives date cells as text: "2024-03-05", "2024-03-05 10:30:00" or
// "10:30:00". Turned back into the number the cell holds.
bool SerialFromFreeXlText(const char* text, int type, bool date_1904, double* serial) {
  int year = 1899, month = 12, day = 31, hour = 0, minute = 0, second = 0;
  int fields = 0;
  if (type == FREEXL_CELL_TIME) {
    fields = std::sscanf(text, "%d:%d:%d", &hour, &minute, &second);
    if (fields != 3) return false;
    *serial = (hour * 3600 + minute * 60 + second) / 86400.0;
    return true;
  }
  fields = std::sscanf(text, "%d-%d-%d %d:%d:%d", &year, &month, &day, &hour, &minute, &second);
  if (fields < 3 || month < 1 || month > 12 || day < 1 || day > 31 || year < 1 || year > 9999) {
    return false;
  }
  *serial =
      SerialFromDate(year, month, day, (hour * 3600 + minute * 60 + second) / 86400.0, date_1904);
  return true;
}

class FreeXlHandle {
 public:
  ~FreeXlHandle() {
    if (handle_ != nullptr) freexl_close(handle_);
  }
  const void** out() { return &handle_; }
  const void* get() const { return handle_; }

 private:
  const void* handle_ = nullptr;
};

// Everything the workbook gives FreeXL, as bytes that can cross a process
// boundary: 'E' and the reason it was refused, or 'C', '0' or '1' for the date
// system, and the recorded cells.
std::string ReadWithFreeXl(const std::string& path, std::uint32_t kept_columns) {
  const auto Refusal = [](const std::string& reason) { return "E" + reason; };
  bool date_1904 = false;
  FreeXlHandle handle;
  const int opened = freexl_open(path.c_str(), handle.out());
  if (opened != FREEXL_OK) return Refusal(FreeXlReason(opened));
  if (handle.get() == nullptr) return Refusal("the workbook cannot be read");

  unsigned int date_mode = 0;
  if (freexl_get_info(handle.get(), FREEXL_BIFF_DATEMODE, &date_mode) == FREEXL_OK) {
    date_1904 = date_mode == FREEXL_BIFF_DATEMODE_1904;
  }
  unsigned int password = 0;
  if (freexl_get_info(handle.get(), FREEXL_BIFF_PASSWORD, &password) == FREEXL_OK &&
      password == FREEXL_BIFF_OBFUSCATED) {
    return Refusal("the workbook is encrypted (password protected)");
  }
  unsigned int sheets = 0;
  if (freexl_get_info(handle.get(), FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheets == 0) {
    return Refusal("the workbook has no sheet");
  }
  if (const int selected = freexl_select_active_worksheet(handle.get(), 0); selected != FREEXL_OK) {
    return Refusal(FreeXlReason(selected));
  }
  unsigned int rows = 0;
  unsigned short columns = 0;
  if (const int sized = freexl_worksheet_dimensions(handle.get(), &rows, &columns);
      sized != FREEXL_OK) {
    return Refusal(FreeXlReason(sized));
  }

  CellRecord sheet;
  const unsigned int kept = std::min<unsigned int>(columns, kept_columns);
  for (unsigned int r = 0; r < rows; ++r) {
    for (unsigned short c = 0; c < columns; ++c) {
      FreeXL_CellValue value;
      if (freexl_get_cell_value(handle.get(), r, c, &value) != FREEXL_OK) continue;
      if (value.type == FREEXL_CELL_NULL) continue;
      if (c >= kept) {
        sheet.NoteRow(r);
        continue;
      }
      switch (value.type) {
        case FREEXL_CELL_INT:
          sheet.AddNumber(r, c, value.value.int_value, false);
          break;
        case FREEXL_CELL_DOUBLE:
          sheet.AddNumber(r, c, value.value.double_value, false);
          break;
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
          sheet.AddText(r, c, value.value.text_value != nullptr ? value.value.text_value : "");
          break;
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_DATETIME:
        case FREEXL_CELL_TIME: {
          double serial = 0;
          if (value.value.text_value != nullptr &&
              SerialFromFreeXlText(value.value.text_value, value.type, date_1904, &serial)) {
            sheet.AddNumber(r, c, serial, true);
          } else {
            sheet.AddOther(r, c, CellKind::kError);
          }
          break;
        }
        default:
          sheet.AddOther(r, c, CellKind::kError);
      }
    }
  }

  return std::string("C") + (date_1904 ? '1' : '0') + sheet.bytes();
}

}  // namespace

std::optional<BookError> XlsBook::Load(const std::string& path) {
  // The formula results first: this walk also finds an encrypted workbook,
  // which FreeXL may report as opened without giving a handle.
  auto stream = ReadCompoundStream(path, "Workbook", options_.max_total_bytes);
  if (auto* error = std::get_if<BookError>(&stream)) {
    if (CompoundFileHasStream(path, "Book")) {
      return BookError{"the workbook is in an old format (before Excel 97), which is not read"};
    }
    return *error;
  }
  auto formulas = ReadBiffFormulas(std::get<std::string>(stream));
  std::get<std::string>(stream).clear();
  std::get<std::string>(stream).shrink_to_fit();
  if (auto* error = std::get_if<BookError>(&formulas)) return *error;
  if (std::get<BiffFormulas>(formulas).encrypted) {
    return BookError{"the workbook is encrypted (password protected)"};
  }

  // FreeXL overruns its buffers on some damaged files, so it reads in a child
  // process: a damaged workbook then gives an error, never a crash.
  const auto answer = RunIsolated([&] { return ReadWithFreeXl(path, options_.columns); });
  const BookError damaged{"the workbook is damaged (the .xls reader failed on it)"};
  if (!answer || answer->empty()) return damaged;
  if ((*answer)[0] == 'E') return BookError{answer->substr(1)};
  if (answer->size() < 2 || (*answer)[0] != 'C') return damaged;
  date_1904_ = (*answer)[1] == '1';
  Sheet sheet;
  if (!CellRecord::ReplayInto(std::string_view(*answer).substr(2), sheet)) return damaged;

  for (const FormulaResult& result : std::get<BiffFormulas>(formulas).results) {
    if (result.column >= options_.columns) {
      sheet.NoteRow(result.row);
    } else if (result.kind == CellKind::kNumber) {
      sheet.AddNumber(result.row, result.column, result.number, result.is_date);
    } else if (result.kind == CellKind::kText) {
      sheet.AddText(result.row, result.column, result.text);
    } else {
      sheet.AddOther(result.row, result.column, result.kind);
    }
  }
  sheet.Finish();
  first_sheet_ = std::move(sheet);
  return std::nullopt;
}

}  // namespace kestrin::sheets
