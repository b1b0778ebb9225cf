#include "sheets/csv/csv_book.h"

#include <cerrno>
#include <functional>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "common/message_sink.h"
#include "common/text/text.h"
#include "common/text/text_encoding.h"
#include "common/text/utf8.h"
#include "sheets/cell_limit.h"

namespace kestrin::sheets {

char CsvSeparatorOf(std::string_view text) {
  bool quoted = false;
  bool semicolon = false;
  bool tab = false;
  for (const char c : text) {
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '\n' || c == '\r') break;
    if (c == ',') return ',';
    if (c == ';') semicolon = true;
    if (c == '\t') tab = true;
  }
  if (semicolon) return ';';
  return tab ? '\t' : ',';
}

namespace {

// How much of the file is read at a time.
constexpr std::size_t kChunkBytes = std::size_t{1} << 20;

// Cuts records off the front of the text as it comes, so that the list is
// held a record at a time rather than whole: a record the text cuts off
// waits for the rest, and is read again from its start once that has come.
class CsvReader {
 public:
  // `tell` hears, every kProgressEvery rows, where in the text handed to
  // Take the next record starts, and may stop the reading.
  using Tell = std::function<std::optional<Failure>(std::size_t at)>;
  CsvReader(const LoadOptions& options, Sheet& sheet, Tell tell)
      : columns_(options.columns),
        max_text_bytes_(options.max_text_bytes),
        sheet_(sheet),
        tell_(std::move(tell)) {}

  void set_separator(char separator) { separator_ = separator; }

  // Reads the whole records at the front of `text` (the rest of it too when
  // `last`); how many bytes they took.
  std::variant<std::size_t, Failure> Take(std::string_view text, bool last) {
    std::size_t taken = 0;
    while (taken < text.size()) {
      if (row_ >= kMaxRows) {
        return Failure{"the list has more than " + GroupedCount(kMaxRows) + " lines"};
      }
      if (row_ % kProgressEvery == 0 && row_ > 0 && row_ != told_) {
        told_ = row_;
        if (auto stop = tell_(taken)) return *stop;
      }
      auto record = Record(text, taken, last);
      if (auto* failure = std::get_if<Failure>(&record)) return *failure;
      const std::size_t end = std::get<std::size_t>(record);
      if (end == 0) break;  // cut off: the rest comes with the next piece
      if (auto failure = Commit()) return *failure;
      taken = end;
    }
    return taken;
  }

  // The line the record that waits for the rest of the text starts on, and
  // whether a quote it opened is still open.
  std::uint32_t line() const { return line_; }
  std::optional<std::uint32_t> open_quote() const { return open_quote_; }

 private:
  struct Field {
    std::uint32_t column;
    std::string text;
  };

  // Reads the record at `start`: where the next one starts, or 0 when the
  // text ends before the record does and more may come.
  std::variant<std::size_t, Failure> Record(std::string_view text, std::size_t start, bool last) {
    const std::size_t size = text.size();
    std::size_t i = start;
    record_lines_ = 0;
    fields_used_ = 0;
    noted_ = false;
    open_quote_.reset();
    for (std::uint64_t column = 0;; ++column) {
      std::string& field = NextField();
      if (i < size && text[i] == '"') {
        open_quote_ = line_ + record_lines_;
        ++i;
        for (;;) {
          const std::size_t quote = text.find('"', i);
          if (quote == std::string_view::npos) {
            if (!last) return std::size_t{0};
            return Failure{"the list is damaged (the quote opened on line " +
                           GroupedCount(std::uint64_t{*open_quote_} + 1) + " is never closed)"};
          }
          AppendQuoted(text, i, quote, field);
          i = quote + 1;
          if (i == size && !last) return std::size_t{0};  // a doubled quote may follow
          if (i < size && text[i] == '"') {
            if (field.size() <= kMaxCellBytes) field += '"';
            ++i;
            continue;
          }
          break;
        }
        open_quote_.reset();
      }
      // Text after a closing quote, or an unquoted field, up to the separator.
      const std::size_t from = i;
      while (i < size && text[i] != separator_ && text[i] != '\n' && text[i] != '\r') ++i;
      if (i == size && !last) return std::size_t{0};
      AppendToCell(field, text.substr(from, i - from));
      if (auto failure = KeepField(column, field, line_ + record_lines_)) {
        return *failure;
      }
      if (i < size && text[i] == separator_) {
        ++i;
        continue;
      }
      break;
    }
    // The line end: CR LF, LF or a lone CR; a CR at the end of the text may
    // have its LF in the next piece.
    if (i < size && text[i] == '\r') {
      if (i + 1 == size && !last) return std::size_t{0};
      ++i;
    }
    if (i < size && text[i] == '\n') ++i;
    return i;
  }

  // A line break inside quotes is part of the field, as a line feed alone,
  // which is how a spreadsheet cell holds one.
  void AppendQuoted(std::string_view text, std::size_t from, std::size_t to, std::string& field) {
    for (std::size_t j = from; j < to; ++j) {
      if (text[j] == '\r' && j + 1 < to && text[j + 1] == '\n') continue;
      if (text[j] == '\n') ++record_lines_;
      // Past what a cell holds only the lines still count.
      if (field.size() <= kMaxCellBytes) field += text[j];
    }
  }

  std::string& NextField() {
    if (fields_used_ == fields_.size()) fields_.push_back({});
    Field& field = fields_[fields_used_];
    field.text.clear();
    return field.text;
  }

  // An empty field, quoted or not, is an empty cell, as a spreadsheet
  // program reads it; one right of the kept columns only counts for the row.
  std::optional<Failure> KeepField(std::uint64_t column, const std::string& text,
                                   std::uint32_t line) {
    if (text.empty()) return std::nullopt;
    if (column >= columns_) {
      noted_ = true;
      return std::nullopt;
    }
    if (!FitsInCell(text)) {
      return CellTooLong("field " + GroupedCount(column + 1) + " of line " +
                         GroupedCount(std::uint64_t{line} + 1));
    }
    fields_[fields_used_++].column = static_cast<std::uint32_t>(column);
    return std::nullopt;
  }

  std::optional<Failure> Commit() {
    for (std::size_t f = 0; f < fields_used_; ++f) {
      sheet_.AddText(row_, fields_[f].column, fields_[f].text);
    }
    if (noted_) sheet_.NoteRow(row_);
    if (sheet_.text_bytes() > max_text_bytes_) {
      return Failure{"the list is too large (its texts pass " + ByteSize(max_text_bytes_) + ")"};
    }
    line_ += record_lines_ + 1;
    ++row_;
    return std::nullopt;
  }

  char separator_ = ',';
  std::uint32_t columns_;
  std::uint64_t max_text_bytes_;
  Sheet& sheet_;
  Tell tell_;
  std::uint32_t told_ = 0;  // the row told last, once only however often it waits
  std::uint32_t row_ = 0;
  std::uint32_t line_ = 0;  // where the next record starts
  std::uint32_t record_lines_ = 0;
  std::optional<std::uint32_t> open_quote_;
  // The record's kept fields; their strings are kept from record to record.
  std::vector<Field> fields_;
  std::size_t fields_used_ = 0;
  bool noted_ = false;
};

// The file's characters as UTF-8, a piece at a time: UTF-16 and UTF-32 by
// their decoder, one-byte text as it is when the whole file is UTF-8 and as
// Windows-1252 otherwise, as Windows programs save it.
class Decoder {
 public:
  Decoder(TextEncoding encoding, bool utf8) : encoding_(encoding), utf8_(utf8), wide_(encoding) {}

  void Decode(std::string_view bytes, std::string& out) {
    if (encoding_ != TextEncoding::kUtf8OrWindows1252) {
      wide_.Decode(bytes, out);
    } else if (utf8_) {
      out.append(bytes);
    } else {
      for (const char b : bytes)
        AppendUtf8(out, Windows1252Character(static_cast<std::uint8_t>(b)));
    }
  }
  void Finish(std::string& out) {
    if (encoding_ != TextEncoding::kUtf8OrWindows1252) wide_.Finish(out);
  }

 private:
  TextEncoding encoding_;
  bool utf8_;
  WideTextDecoder wide_;
};

// Whether the bytes the chunks hold, read one after another, are all UTF-8:
// a character cut between two chunks is checked whole.
class Utf8Check {
 public:
  void Add(std::string_view bytes) {
    if (!valid_) return;
    carried_.append(bytes);
    std::size_t whole = carried_.size();
    // A character the chunk cuts off starts within its last three bytes.
    for (std::size_t back = 1; back <= 3 && back <= carried_.size(); ++back) {
      const auto byte = static_cast<std::uint8_t>(carried_[carried_.size() - back]);
      if ((byte & 0xC0) == 0x80) continue;
      const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
      if (length > back) whole = carried_.size() - back;
      break;
    }
    valid_ = IsValidUtf8(std::string_view(carried_).substr(0, whole));
    carried_.erase(0, whole);
  }
  bool Finish() { return valid_ && IsValidUtf8(carried_); }
  bool valid() const { return valid_; }

 private:
  std::string carried_;
  bool valid_ = true;
};

// One reading of the text, a piece of the file at a time: its records go
// into a sheet as they are whole, the text read as UTF-8 (`utf8`), as
// Windows-1252 or in its wide encoding.
class CsvReading {
 public:
  CsvReading(const LoadOptions& options, char separator, TextEncoding encoding, bool utf8,
             std::uint64_t total, std::uint64_t& told)
      : options_(options),
        separated_(separator != 0),
        decoder_(encoding, utf8),
        reader_(options, sheet_, [this](std::size_t at) { return Tell(erased_ + at); }),
        total_(total),
        told_(told) {
    sheet_.ChooseColumnsWith(options.column_choice);
    if (separated_) reader_.set_separator(separator);
  }

  // Takes the next piece of the file's bytes, the mark left out; an empty
  // one at the end.
  std::optional<Failure> Take(std::string_view chunk) {
    raw_read_ += chunk.size();
    const bool last = chunk.empty();
    const std::size_t before = text_.size();
    if (last) {
      decoder_.Finish(text_);
    } else {
      decoder_.Decode(chunk, text_);
    }
    decoded_ += text_.size() - before;
    // The separator is the one the first line shows, once it is here.
    if (!separated_) {
      if (!last && text_.find_first_of("\r\n") == std::string::npos &&
          text_.size() < kMaxLineBytes) {
        return std::nullopt;
      }
      reader_.set_separator(CsvSeparatorOf(text_));
      separated_ = true;
    }
    auto taken = reader_.Take(text_, last);
    if (auto* refusal = std::get_if<Failure>(&taken)) return *refusal;
    erased_ += std::get<std::size_t>(taken);
    text_.erase(0, std::get<std::size_t>(taken));
    // What waits for the rest of its record is held whole: no more than a
    // line may be.
    if (text_.size() > kMaxLineBytes) {
      if (const auto quote = reader_.open_quote()) {
        return Failure{"the list is damaged (the quote opened on line " +
                       GroupedCount(std::uint64_t{*quote} + 1) + " is not closed within " +
                       ByteSize(kMaxLineBytes) + ", the most a line may hold)"};
      }
      return Failure{"line " + GroupedCount(std::uint64_t{reader_.line()} + 1) +
                     " is longer than " + ByteSize(kMaxLineBytes) + ", the most a line may hold"};
    }
    return std::nullopt;
  }

  Sheet& sheet() { return sheet_; }

 private:
  // The share read is told in the text's bytes, which for UTF-8 are the
  // file's; other text is told in proportion. A second reading tells
  // nothing until it passes what the first one told.
  std::optional<Failure> Tell(std::uint64_t at) {
    const std::uint64_t done = decoded_ == 0 ? 0 : at * raw_read_ / decoded_;
    told_ = std::max(told_, std::min(done, total_));
    return TellRead(options_, told_, total_);
  }

  const LoadOptions& options_;
  bool separated_;
  Decoder decoder_;
  Sheet sheet_;
  CsvReader reader_;
  std::string text_;
  std::uint64_t raw_read_ = 0, decoded_ = 0, erased_ = 0;
  std::uint64_t total_;
  std::uint64_t& told_;
};

}  // namespace

std::optional<Failure> CsvBook::Load(const ByteSource& source) {
  if (source.size() > kMaxInputBytes) return TooLarge(kMaxInputBytes);
  // The first piece says the encoding, and is kept: one-byte text is UTF-8
  // only when all of it is, which the first reading finds out as it goes,
  // and a second reading, as Windows-1252, starts from it again. A small
  // file needs no large piece; one that grew is read on all the same.
  std::string first(
      static_cast<std::size_t>(std::min<std::uint64_t>(kChunkBytes, source.size() + 1)), '\0');
  auto read = source.Read(0, first.data(), first.size());
  if (auto* failure = std::get_if<Failure>(&read)) return *failure;
  first.resize(std::get<std::size_t>(read));
  const DetectedEncoding detected = DetectTextEncoding(first);
  const std::uint64_t total =
      source.size() - std::min<std::uint64_t>(source.size(), detected.mark_length);
  const bool one_byte = detected.encoding == TextEncoding::kUtf8OrWindows1252;
  std::uint64_t told = 0;

  struct Outcome {
    std::optional<Failure> failure;
    bool not_utf8 = false;
  };
  std::string chunk;
  // Reads the file through, `utf8` saying how one-byte text is read; with
  // `check`, stops as soon as a byte shows it is not UTF-8 after all (and
  // past a refusal of its records, reads on only to see whether it is).
  const auto reading = [&](bool utf8, bool check) -> Outcome {
    CsvReading csv(options_, separator_, detected.encoding, utf8, total, told);
    Utf8Check utf8_check;
    std::optional<Failure> refused;
    std::string_view piece = std::string_view(first).substr(detected.mark_length);
    std::uint64_t at = first.size();
    for (;;) {
      if (check) {
        utf8_check.Add(piece);
        if (!utf8_check.valid() || (piece.empty() && !utf8_check.Finish())) {
          return {std::nullopt, true};
        }
      }
      if (!refused) {
        refused = csv.Take(piece);
        if (refused && (refused->cancelled || !check)) return {refused};
      }
      if (piece.empty()) break;
      if (chunk.empty()) chunk.resize(kChunkBytes);
      auto next = source.Read(at, chunk.data(), chunk.size());
      if (auto* failure = std::get_if<Failure>(&next)) return {*failure};
      piece = std::string_view(chunk.data(), std::get<std::size_t>(next));
      at += piece.size();
    }
    if (refused) return {refused};
    if (auto stop = TellRead(options_, total, total)) return {stop};
    csv.sheet().Finish();
    first_sheet_ = std::move(csv.sheet());
    return {};
  };
  Outcome outcome = reading(one_byte, one_byte);
  if (outcome.not_utf8) outcome = reading(false, false);
  return outcome.failure;
}

}  // namespace kestrin::sheets
