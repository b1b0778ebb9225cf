#include "sheets/csv/csv_book.h"

#include <algorithm>
#include <bit>
#include <cstring>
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
#include "sheets/text_pool.h"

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

// Where the unquoted field at `from` ends: at the separator, a CR or an LF,
// or the end of the text. Eight bytes at a time, most fields being a dozen
// bytes or more.
std::size_t FieldEnd(std::string_view text, std::size_t from, char separator) {
  const char* bytes = text.data();
  const std::size_t size = text.size();
  std::size_t i = from;
  if constexpr (std::endian::native == std::endian::little) {
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    constexpr std::uint64_t kHighs = 0x8080808080808080u;
    const std::uint64_t sep = kOnes * static_cast<std::uint8_t>(separator);
    constexpr std::uint64_t kLf = kOnes * '\n';
    constexpr std::uint64_t kCr = kOnes * '\r';
    // The lowest byte this marks is the first zero byte of `x` (bytes above
    // it may be marked falsely, which the lowest never is).
    const auto zero_bytes = [](std::uint64_t x) { return (x - kOnes) & ~x & kHighs; };
    for (; i + 8 <= size; i += 8) {
      std::uint64_t word;
      std::memcpy(&word, bytes + i, sizeof word);
      const std::uint64_t hits =
          zero_bytes(word ^ sep) | zero_bytes(word ^ kLf) | zero_bytes(word ^ kCr);
      if (hits != 0) return i + static_cast<std::size_t>(std::countr_zero(hits) >> 3);
    }
  }
  while (i < size && bytes[i] != separator && bytes[i] != '\n' && bytes[i] != '\r') ++i;
  return i;
}

// Appends a quoted field's text between two quotes to `field`, a line break
// inside quotes as a line feed alone, which is how a spreadsheet cell holds
// one. Past what a cell holds nothing more is kept.
void AppendQuoted(std::string_view text, std::string& field, std::size_t field_from) {
  for (std::size_t j = 0; j < text.size(); ++j) {
    if (text[j] == '\r' && j + 1 < text.size() && text[j + 1] == '\n') continue;
    if (field.size() - field_from <= kMaxCellBytes) field += text[j];
  }
}

// Takes each record off the front of the text as it comes and hands its
// row on, so that the list is held a record at a time rather than whole: a
// record the text cuts off waits for the rest, and is read again from its
// start once that has come. The sheet's first rows (those a column choice
// looks at) are held until the choice is made, then handed on whole; later
// rows keep only the chosen columns.
class CsvReader {
 public:
  // `tell` hears, every kProgressEvery rows, where in the text handed to
  // Take the next record starts, and may stop the reading.
  using Tell = std::function<std::optional<Failure>(std::size_t at)>;
  CsvReader(const LoadOptions& options, RowSink& sink, Tell tell)
      : columns_(options.columns),
        max_text_bytes_(options.max_text_bytes),
        choice_(options.column_choice),
        sink_(sink),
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
      if (auto failure = Commit(text)) return *failure;
      taken = end;
    }
    return taken;
  }

  // Once the text has ended: hands on the first rows if no later row came to
  // make the choice; the row after the last that holds a cell.
  std::variant<std::uint32_t, Failure> Finish() {
    if (holding()) {
      if (auto failure = Choose()) return *failure;
    }
    return end_row_;
  }

  // The line the record that waits for the rest of the text starts on, and
  // whether a quote it opened is still open.
  std::uint32_t line() const { return line_; }
  std::optional<std::uint32_t> open_quote() const { return open_quote_; }

 private:
  // A field's text: in the text handed to Take, or copied into own_ where
  // quotes had to be taken out of it.
  struct Field {
    std::uint32_t column;
    bool own;
    std::size_t at;
    std::size_t size;
  };

  bool holding() const { return choice_ != nullptr && !chosen_; }

  // Reads the record at `start`: where the next one starts, or 0 when the
  // text ends before the record does and more may come.
  std::variant<std::size_t, Failure> Record(std::string_view text, std::size_t start, bool last) {
    const std::size_t size = text.size();
    std::size_t i = start;
    record_lines_ = 0;
    fields_.clear();
    own_.clear();
    noted_ = false;
    open_quote_.reset();
    for (std::uint64_t column = 0;; ++column) {
      Field field{0, false, i, 0};
      const bool quoted = i < size && text[i] == '"';
      if (quoted) {
        open_quote_ = line_ + record_lines_;
        ++i;
        field.at = i;
        for (;;) {
          const void* found = std::memchr(text.data() + i, '"', size - i);
          if (found == nullptr) {
            if (!last) return std::size_t{0};
            return Failure{"the list is damaged (the quote opened on line " +
                           GroupedCount(std::uint64_t{*open_quote_} + 1) + " is never closed)"};
          }
          const std::size_t quote =
              static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
          const std::string_view part = text.substr(i, quote - i);
          const bool crlf = CountLines(part);
          if (!field.own && (crlf || i != field.at)) OwnField(text, field);
          if (field.own) {
            AppendQuoted(part, own_, field.at);
          } else {
            field.size = part.size();
          }
          i = quote + 1;
          if (i == size && !last) return std::size_t{0};  // a doubled quote may follow
          if (i < size && text[i] == '"') {
            OwnField(text, field);
            if (own_.size() - field.at <= kMaxCellBytes) own_ += '"';
            ++i;
            continue;
          }
          break;
        }
        open_quote_.reset();
      }
      // Text after a closing quote, or an unquoted field, up to the separator.
      const std::size_t from = i;
      i = FieldEnd(text, i, separator_);
      if (i == size && !last) return std::size_t{0};
      if (i > from) {
        if (!quoted) {
          field.size = i - from;  // the text as it stands
        } else {
          OwnField(text, field);
          AppendUnquoted(text.substr(from, i - from), field);
        }
      }
      if (field.own) field.size = own_.size() - field.at;
      if (auto failure = KeepField(column, field, text, line_ + record_lines_)) {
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

  // Counts the line feeds of a quoted part for the record's lines; whether
  // one of them follows a CR, which the field then leaves out.
  bool CountLines(std::string_view part) {
    bool crlf = false;
    for (std::size_t at = part.find('\n'); at != std::string_view::npos;
         at = part.find('\n', at + 1)) {
      ++record_lines_;
      if (at > 0 && part[at - 1] == '\r') crlf = true;
    }
    return crlf;
  }

  // Moves the field's text so far into own_, for quotes to be taken out.
  void OwnField(std::string_view text, Field& field) {
    if (field.own) return;
    const std::string_view so_far = text.substr(field.at, field.size);
    field.own = true;
    field.at = own_.size();
    AppendQuoted(so_far, own_, field.at);
  }

  void AppendUnquoted(std::string_view more, const Field& field) {
    const std::size_t held = own_.size() - field.at;
    if (held > kMaxCellBytes) return;
    own_.append(more.substr(0, kMaxCellBytes + 1 - held));
  }

  std::string_view TextOf(const Field& field, std::string_view text) const {
    return field.own ? std::string_view(own_).substr(field.at, field.size)
                     : text.substr(field.at, field.size);
  }

  // An empty field, quoted or not, is an empty cell, as a spreadsheet
  // program reads it; one right of the kept columns only counts for the row.
  std::optional<Failure> KeepField(std::uint64_t column, Field& field, std::string_view text,
                                   std::uint32_t line) {
    if (field.size == 0) return std::nullopt;
    if (column >= columns_) {
      noted_ = true;
      return std::nullopt;
    }
    if (!FitsInCell(TextOf(field, text))) {
      return CellTooLong("field " + GroupedCount(column + 1) + " of line " +
                         GroupedCount(std::uint64_t{line} + 1));
    }
    field.column = static_cast<std::uint32_t>(column);
    fields_.push_back(field);
    return std::nullopt;
  }

  // Hands the record's row on, or holds it while it is one of the first rows.
  std::optional<Failure> Commit(std::string_view text) {
    if (!fields_.empty() || noted_) end_row_ = row_ + 1;
    if (holding() && row_ >= choice_->rows) {
      if (auto failure = Choose()) return *failure;
    }
    cells_.clear();
    for (const Field& field : fields_) {
      if (!holding() && chosen_ && !Kept(field.column)) continue;
      cells_.push_back({field.column, TextOf(field, text)});
      text_bytes_ += field.size;
    }
    if (text_bytes_ > max_text_bytes_) {
      return Failure{"the list is too large (its texts pass " + ByteSize(max_text_bytes_) + ")"};
    }
    if (holding()) {
      for (const RowCell& cell : cells_) {
        first_rows_.AddText(row_, cell.column, cell.text);
        held_.push_back({row_, cell.column, held_texts_.Add(cell.text)});
      }
      if (noted_) first_rows_.NoteRow(row_);
    } else if (!cells_.empty()) {
      if (auto failure = sink_.Row(SheetRow{row_, cells_})) return *failure;
    }
    line_ += record_lines_ + 1;
    ++row_;
    return std::nullopt;
  }

  bool Kept(std::uint32_t column) const { return column < kept_.size() && kept_[column]; }

  // Asks the choice which columns the rows below the first ones keep, from
  // those rows, and hands them on whole.
  std::optional<Failure> Choose() {
    first_rows_.Finish();
    chosen_ = true;
    for (const std::uint32_t kept : choice_->choose(first_rows_)) {
      if (kept >= kept_.size()) kept_.resize(kept + 1);
      kept_[kept] = true;
    }
    std::vector<RowCell> cells;
    for (std::size_t k = 0; k < held_.size();) {
      const std::uint32_t row = held_[k].row;
      cells.clear();
      for (; k < held_.size() && held_[k].row == row; ++k) {
        cells.push_back({held_[k].column, held_texts_[held_[k].text]});
      }
      if (auto failure = sink_.Row(SheetRow{row, cells})) return *failure;
    }
    held_ = {};
    held_texts_ = {};
    first_rows_ = {};
    return std::nullopt;
  }

  char separator_ = ',';
  std::uint32_t columns_;
  std::uint64_t max_text_bytes_;
  const ColumnChoice* choice_;
  RowSink& sink_;
  Tell tell_;
  std::uint32_t told_ = 0;  // the row told last, once only however often it waits
  std::uint32_t row_ = 0;
  std::uint32_t end_row_ = 0;
  std::uint32_t line_ = 0;  // where the next record starts
  std::uint32_t record_lines_ = 0;
  std::optional<std::uint32_t> open_quote_;
  // The record's kept fields, the texts taken out of quotes, and its row's
  // cells; kept from record to record.
  std::vector<Field> fields_;
  std::string own_;
  std::vector<RowCell> cells_;
  bool noted_ = false;
  // The bytes of the kept cells' texts, as a sheet of them would hold.
  std::uint64_t text_bytes_ = 0;
  // The first rows, until the choice is made: as a sheet for the choice to
  // look at, and cell by cell to be handed on.
  struct HeldCell {
    std::uint32_t row, column, text;
  };
  Sheet first_rows_;
  std::vector<HeldCell> held_;
  TextPool held_texts_;
  bool chosen_ = false;
  std::vector<bool> kept_;  // by column, once chosen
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
      // Runs of ASCII as they are, the rest a character at a time.
      for (std::size_t i = 0; i < bytes.size();) {
        std::size_t ascii = i;
        while (ascii < bytes.size() && static_cast<std::uint8_t>(bytes[ascii]) < 0x80) ++ascii;
        out.append(bytes.substr(i, ascii - i));
        if (ascii == bytes.size()) break;
        AppendUtf8(out, Windows1252Character(static_cast<std::uint8_t>(bytes[ascii])));
        i = ascii + 1;
      }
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

// How many bytes the UTF-8 sequence that starts with `lead` takes, as far as
// telling where a piece cuts one goes (a byte no sequence starts with counts
// as one, which the check then refuses).
std::size_t SequenceLength(std::uint8_t lead) {
  return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
}

// Whether the bytes of the pieces, read one after another, are all UTF-8: a
// character cut between two pieces is checked whole, from the few bytes
// carried over (the pieces themselves are not copied).
class Utf8Check {
 public:
  void Add(std::string_view bytes) {
    if (!valid_) return;
    if (!carried_.empty()) {
      const std::size_t wanted = SequenceLength(static_cast<std::uint8_t>(carried_[0]));
      const std::size_t more = std::min(wanted - carried_.size(), bytes.size());
      carried_.append(bytes.substr(0, more));
      bytes.remove_prefix(more);
      if (carried_.size() < wanted) return;
      valid_ = IsValidUtf8(carried_);
      carried_.clear();
      if (!valid_) return;
    }
    std::size_t whole = bytes.size();
    // A character the piece cuts off starts within its last three bytes.
    for (std::size_t back = 1; back <= 3 && back <= bytes.size(); ++back) {
      const auto byte = static_cast<std::uint8_t>(bytes[bytes.size() - back]);
      if ((byte & 0xC0) == 0x80) continue;
      if (SequenceLength(byte) > back) whole = bytes.size() - back;
      break;
    }
    valid_ = IsValidUtf8(bytes.substr(0, whole));
    carried_.assign(bytes.substr(whole));
  }
  bool Finish() { return valid_ && IsValidUtf8(carried_); }
  bool valid() const { return valid_; }

 private:
  std::string carried_;
  bool valid_ = true;
};

// One reading of the text, a piece of the file at a time: its records go
// to the sink as they are whole, the text read as UTF-8 (`utf8`), as
// Windows-1252 or in its wide encoding.
class CsvReading {
 public:
  CsvReading(const LoadOptions& options, char separator, TextEncoding encoding, bool utf8,
             std::uint64_t total, std::uint64_t& told, RowSink& sink)
      : options_(options),
        separated_(separator != 0),
        decoder_(encoding, utf8),
        reader_(options, sink, [this](std::size_t at) { return Tell(erased_ + at); }),
        total_(total),
        told_(told) {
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

  std::variant<std::uint32_t, Failure> Finish() { return reader_.Finish(); }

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
  CsvReader reader_;
  std::string text_;
  std::uint64_t raw_read_ = 0, decoded_ = 0, erased_ = 0;
  std::uint64_t total_;
  std::uint64_t& told_;
};

// Builds the sheet of the rows handed on.
class SheetOfRows final : public RowSink {
 public:
  std::optional<Failure> Row(const SheetRow& row) override {
    for (const RowCell& cell : row.cells) sheet_.AddText(row.index, cell.column, cell.text);
    return std::nullopt;
  }
  void Restart() override { sheet_ = {}; }
  Sheet& sheet() { return sheet_; }

 private:
  Sheet sheet_;
};

}  // namespace

std::variant<std::uint32_t, Failure> ReadCsvRows(const ByteSource& source,
                                                 const LoadOptions& options, char separator,
                                                 RowSink& sink) {
  if (source.size() > kMaxInputBytes) return TooLarge(kMaxInputBytes);
  // The first piece says the encoding, and is kept: one-byte text is UTF-8
  // only when all of it is, which the first reading finds out as it goes,
  // and a second reading, as Windows-1252, starts from it again. A small
  // file needs no large piece; one that grew is read on all the same.
  std::string first(
      static_cast<std::size_t>(std::min<std::uint64_t>(kCsvBlockBytes, source.size() + 1)), '\0');
  auto read = source.Read(0, first.data(), first.size());
  if (auto* failure = std::get_if<Failure>(&read)) return *failure;
  first.resize(std::get<std::size_t>(read));
  const DetectedEncoding detected = DetectTextEncoding(first);
  const std::uint64_t total =
      source.size() - std::min<std::uint64_t>(source.size(), detected.mark_length);
  const bool one_byte = detected.encoding == TextEncoding::kUtf8OrWindows1252;
  std::uint64_t told = 0;

  struct Outcome {
    std::variant<std::uint32_t, Failure> end_row = std::uint32_t{0};
    bool not_utf8 = false;
  };
  std::string chunk;
  // Reads the file through, `utf8` saying how one-byte text is read; with
  // `check`, stops as soon as a byte shows it is not UTF-8 after all (and
  // past a refusal of its records, reads on only to see whether it is).
  const auto reading = [&](bool utf8, bool check) -> Outcome {
    CsvReading csv(options, separator, detected.encoding, utf8, total, told, sink);
    Utf8Check utf8_check;
    std::optional<Failure> refused;
    std::string_view piece = std::string_view(first).substr(detected.mark_length);
    std::uint64_t at = first.size();
    for (;;) {
      if (check) {
        utf8_check.Add(piece);
        if (!utf8_check.valid() || (piece.empty() && !utf8_check.Finish())) {
          return {.not_utf8 = true};
        }
      }
      if (!refused) {
        refused = csv.Take(piece);
        if (refused && (refused->cancelled || !check)) return {*refused};
      }
      if (piece.empty()) break;
      if (chunk.empty()) chunk.resize(kCsvBlockBytes);
      auto next = source.Read(at, chunk.data(), chunk.size());
      if (auto* failure = std::get_if<Failure>(&next)) return {*failure};
      piece = std::string_view(chunk.data(), std::get<std::size_t>(next));
      at += piece.size();
    }
    if (refused) return {*refused};
    if (auto stop = TellRead(options, total, total)) return {*stop};
    return {csv.Finish()};
  };
  Outcome outcome = reading(one_byte, one_byte);
  if (outcome.not_utf8) {
    sink.Restart();
    outcome = reading(false, false);
  }
  return outcome.end_row;
}

std::optional<Failure> CsvBook::Load(const ByteSource& source) {
  SheetOfRows rows;
  auto end_row = ReadCsvRows(source, options_, separator_, rows);
  if (auto* failure = std::get_if<Failure>(&end_row)) return *failure;
  Sheet& sheet = rows.sheet();
  if (std::get<std::uint32_t>(end_row) > 0) sheet.NoteRow(std::get<std::uint32_t>(end_row) - 1);
  sheet.Finish();
  first_sheet_ = std::move(sheet);
  return std::nullopt;
}

}  // namespace kestrin::sheets
