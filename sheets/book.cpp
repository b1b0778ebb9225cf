#include "sheets/book.h"

#include "common/message_sink.h"
#include "sheets/date_system.h"

namespace kestrin::sheets {

std::optional<Failure> TellRead(const LoadOptions& options, std::uint64_t done,
                                std::uint64_t total) {
  if (options.progress == nullptr) return std::nullopt;
  // Progress is reported before the cancel check, so the sink hears of this step even when the job
  // stops here.
  options.progress->InputRead(done, total);
  if (options.progress->CancelRequested()) return Cancellation();
  return std::nullopt;
}

// The pointer leads into the book itself, so it must not outlive it; null also when no first sheet
// is set.
const Sheet* Book::GetSheet(int index) const {
  return index == 0 && first_sheet_ ? &*first_sheet_ : nullptr;
}

Sheet* Book::GetSheet(int index) { return index == 0 && first_sheet_ ? &*first_sheet_ : nullptr; }

// On false the three outputs are left untouched.
bool Book::SplitDate(double value, int* year, int* month, int* day) const {
  const auto split = SplitSerialDate(value, date_1904_);
  if (!split) return false;
  *year = split->year;
  *month = split->month;
  *day = split->day;
  return true;
}

}  // namespace kestrin::sheets
