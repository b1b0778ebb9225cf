/*
 * Collects the results lines that need action and writes them to a worksheet, each with its next
 * step. FollowUpLines::Add comes first: it keeps the texts in one shared string and files each
 * line under its code. AddFollowUpSheet then walks codes 1 to 5 and, when a list is joined, adds
 * the list's rows that were not sent and after them those sent but unanswered. Both kinds of row
 * go through FollowUpWriter, whose row counter also gives the filter its range.
 */
#include "results/follow_up_sheet.h"

#include <xlsxwriter.h>

#include <algorithm>

#include "results/cell_text.h"
#include "results/result_codes.h"
#include "results/sheet_writer.h"

namespace kestrin {
namespace {

// The values are the sheet's column numbers and index kHeader, so the two keep one order;
// kListLine stays last because it is the one left out when no list is joined.
enum Column : lxw_col_t { kCode, kTin, kName, kAccount, kNextStep, kResultsRow, kListLine };
constexpr std::array<const char*, 7> kHeader = {"CODE",      "TIN",         "NAME",     "ACCOUNT",
                                                "NEXT STEP", "RESULTS ROW", "LIST LINE"};

// A cell shows at most kMaxCellText UTF-16 units, and no character takes
// more than three bytes a unit: a longer text is kept only that far.
constexpr std::size_t kMostKept = 3 * kMaxCellText + 3;

constexpr std::string_view kNotSentCode = "not sent";
constexpr std::string_view kNoAnswerCode = "no answer";
constexpr std::string_view kNoAnswerStep =
    "Sent, but no results line answers it: match it again (is a results part missing?)";

// Measures the result codes' steps only; the longer texts of list rows do not widen the column.
double NextStepWidth() {
  std::size_t longest = 0;
  for (const ResultCode& code : kResultCodes) longest = std::max(longest, code.next_step.size());
  return static_cast<double>(longest + 2);
}

// Fills the sheet from the top: Header, then the rows in the order they are to appear, then
// Finish. It keeps a reference to `formats`, which must outlive it.
class FollowUpWriter {
 public:
  FollowUpWriter(lxw_worksheet* sheet, const FollowUpFormats& formats, bool joined)
      : out_(sheet), formats_(formats), columns_(joined ? 7 : 6) {}

  void Header() {
    out_.Width(kCode, kCode, 10);
    out_.Width(kTin, kTin, 12, formats_.text);
    out_.Width(kName, kName, 50, formats_.text);
    out_.Width(kAccount, kAccount, 22, formats_.text);
    out_.Width(kNextStep, kNextStep, NextStepWidth());
    out_.Width(kResultsRow, kResultsRow, 14);
    if (columns_ > kListLine) out_.Width(kListLine, kListLine, 12);
    for (lxw_col_t column = 0; column < columns_; ++column) {
      out_.Label(0, column, kHeader[column], formats_.header);
    }
  }

  void ResultsLine(int code, const FollowUpLines& lines, const FollowUpLines::Line& line,
                   const ListJoin* join) {
    // Row 0 is the header, so the counter is raised before use and the first line lands on row 1.
    const std::uint32_t row = ++row_;
    out_.Number(row, kCode, code, formats_.code_fills[static_cast<std::size_t>(code)]);
    out_.Text(row, kTin, lines.text(line, 0), formats_.text);
    out_.Text(row, kName, lines.text(line, 1), formats_.text);
    out_.Text(row, kAccount, lines.text(line, 2), formats_.text);
    out_.Label(row, kNextStep, kResultCodes[static_cast<std::size_t>(code)].next_step);
    out_.Number(row, kResultsRow, line.sheet_row);
    // A line that matches no list row leaves its LIST LINE cell empty.
    if (join != nullptr && line.list_row != ListJoin::kNoRow) {
      out_.Number(row, kListLine, join->list().line(line.list_row));
    }
  }

  // Here `code` is words, not a number, and RESULTS ROW stays empty because no results line
  // belongs to the row.
  void ListRow(const PreparedList& list, std::uint32_t i, std::string_view code,
               std::string_view next_step) {
    const std::uint32_t row = ++row_;
    out_.Label(row, kCode, code);
    out_.Text(row, kTin, list.tin(i), formats_.text);
    out_.Text(row, kName, list.name(i), formats_.text);
    out_.Text(row, kAccount, list.account(i), formats_.text);
    out_.Text(row, kNextStep, next_step);
    out_.Number(row, kListLine, list.line(i));
  }

  void Finish(bool joined) {
    // The message takes row 1, so the sheet has a row beneath its header even when there is
    // nothing to list.
    if (row_ == 0) {
      out_.Label(++row_, kCode,
                 joined ? "Nothing to follow up: no line has a code 1 to 5, and every row of "
                          "the list was sent and answered."
                        : "Nothing to follow up: no line has a code 1 to 5.");
    }
  }

  std::uint32_t last_row() const { return row_; }
  lxw_col_t columns() const { return columns_; }
  int error() const { return out_.error(); }

 private:
  SheetWriter out_;
  const FollowUpFormats& formats_;
  lxw_col_t columns_;
  std::uint32_t row_ = 0;
};

}  // namespace

void FollowUpLines::Add(int result_code, std::uint32_t sheet_row, std::string_view tin,
                        std::string_view name, std::string_view account, std::uint32_t list_row) {
  if (!NeedsFollowUp(result_code)) return;
  Line line{sheet_row, list_row, static_cast<std::uint32_t>(text_.size()), {}};
  const std::string_view texts[] = {tin, name, account};
  for (std::size_t k = 0; k < 3; ++k) {
    // A cut through the middle of a character does no harm, as it falls beyond what a cell shows.
    const std::string_view kept = texts[k].substr(0, kMostKept);
    line.sizes[k] = static_cast<std::uint32_t>(kept.size());
    text_ += kept;
  }
  // Slot 0 holds code 1; the NeedsFollowUp test above must keep out any code that has no slot.
  by_code_[static_cast<std::size_t>(result_code - 1)].push_back(line);
}

// The fields lie end to end from `start`: with sizes 9, 5 and 3 and a start of 100, the name is at
// 109 and the account at 114.
std::string_view FollowUpLines::text(const Line& line, std::size_t field) const {
  std::size_t at = line.start;
  for (std::size_t k = 0; k < field; ++k) at += line.sizes[k];
  return {text_.data() + at, line.sizes[field]};
}

std::size_t FollowUpLines::size() const {
  std::size_t lines = 0;
  for (const auto& code : by_code_) lines += code.size();
  return lines;
}

// For rows whose fate is not kSent. A repeated TIN points to the line that was kept; any other row
// gives the list's own reason.
std::string NotSentStep(const ListJoin& join, std::uint32_t row) {
  const PreparedList& list = join.list();
  if (list.fate(row) == PreparedList::Fate::kSameTin) {
    const std::uint32_t kept = list.same_tin_row(row);
    const std::string line = "Same TIN as line " + std::to_string(list.line(kept));
    // Fate is tested before the answer, so that a kept row that was itself not sent is not
    // described as sent and unanswered.
    if (list.fate(kept) != PreparedList::Fate::kSent) {
      return line + ", which was not sent either: see that line";
    }
    // A negative answer means that no results line answers the row; 0 is a real code.
    if (join.answer(kept) < 0) return line + ", which no results line answers: see that line";
    return line + ": answered there, code " + std::to_string(join.answer(kept));
  }
  return "Not sent, " + std::string(list.reason(row)) + ": correct the row and match it again";
}

// A null `join` means no list: the LIST LINE column and both walks over the list are left out.
// Returns LXW_NO_ERROR or the error that stopped it.
int AddFollowUpSheet(lxw_workbook* workbook, const FollowUpFormats& formats,
                     const FollowUpLines& lines, const ListJoin* join) {
  lxw_worksheet* sheet = workbook_add_worksheet(workbook, std::string(kFollowUpSheetName).c_str());
  if (sheet == nullptr) return LXW_ERROR_MEMORY_MALLOC_FAILED;
  FollowUpWriter out(sheet, formats, join != nullptr);
  out.Header();
  for (int code = 1; code <= 5; ++code) {
    for (const FollowUpLines::Line& line : lines.of_code(code)) {
      out.ResultsLine(code, lines, line, join);
    }
  }
  if (join != nullptr) {
    const PreparedList& list = join->list();
    for (std::uint32_t i = 0; i < list.size(); ++i) {
      if (list.fate(i) != PreparedList::Fate::kSent)
        out.ListRow(list, i, kNotSentCode, NotSentStep(*join, i));
    }
    // A second walk, not an else branch of the first, so that every "not sent" row stands above
    // the "no answer" rows.
    for (std::uint32_t i = 0; i < list.size(); ++i) {
      if (list.fate(i) == PreparedList::Fate::kSent && join->answer(i) < 0) {
        out.ListRow(list, i, kNoAnswerCode, kNoAnswerStep);
      }
    }
  }
  // Has to follow all the rows, since it judges by the counter whether any were written, and
  // precede the filter, which reads last_row().
  out.Finish(join != nullptr);
  if (out.error() != LXW_NO_ERROR) return out.error();

  worksheet_freeze_panes(sheet, 1, 0);
  // The last column is an index, hence the - 1: 6 with a list, 5 without.
  if (const lxw_error error =
          worksheet_autofilter(sheet, 0, 0, out.last_row(), out.columns() - 1)) {
    return error;
  }
  return SetPrinting(sheet, false);
}

}  // namespace kestrin
