/*
 * Turns a separated text list into a Sheet of texts. CsvBook::Load reads and decodes the file,
 * settles the separator and runs a CsvReader once over the result. The reader walks the text with
 * a single index, record by record, and passes filled fields to the sheet. It holds a view and
 * references, so the text, the options and the sheet must outlive it.
 */
#include "sheets/csv_book.h"

#include <string_view>
#include <variant>

#include "common/message_sink.h"
#include "common/read_file.h"
#include "common/text_encoding.h"

namespace kestrin::sheets {

char CsvSeparatorOf(std::string_view text) {
  bool quoted = false;
  bool semicolon = false;
  bool tab = false;
  for (const char c : text) {
    // A doubled quote flips the flag twice and leaves it as it was. In "a,b";c the comma lies
    // inside quotes and is passed over, so the semicolon decides.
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

class CsvReader {
 public:
  CsvReader(std::string_view text, char separator, const LoadOptions& options, Sheet& sheet)
      : text_(text),
        separator_(separator),
        columns_(options.columns),
        options_(options),
        sheet_(sheet) {}

  std::optional<Failure> Read() {
    std::size_t i = 0;
    const std::size_t size = text_.size();
    while (i < size) {
      if (row_ % kProgressEvery == 0 && row_ > 0) {
        if (auto stop = TellRead(options_, i, size)) return stop;
      }
      // Tested only while text remains, so a list of exactly kMaxRows lines still passes.
      if (row_ >= kMaxRows) {
        return Failure{"the list has more than " + std::to_string(kMaxRows) + " lines"};
      }
      // One record: fields up to a line end outside quotes.
      for (;;) {
        field_.clear();
        if (i < size && text_[i] == '"') {
          const std::uint32_t opened_on = line_;
          ++i;
          for (;;) {
            const std::size_t quote = text_.find('"', i);
            if (quote == std::string_view::npos) {
              return Failure{"the list is damaged (the quote opened on line " +
                             std::to_string(opened_on + 1) + " is never closed)"};
            }
            AppendQuoted(i, quote);
            i = quote + 1;
            // For "a""b" the first pass adds a and one quote, the second adds b and ends the
            // quoted part.
            if (i < size && text_[i] == '"') {
              field_ += '"';
              ++i;
              continue;
            }
            break;
          }
        }
        // Text after a closing quote, or an unquoted field, up to the separator.
        const std::size_t start = i;
        while (i < size && text_[i] != separator_ && text_[i] != '\n' && text_[i] != '\r') ++i;
        // Appending joins both parts: "ab"c gives abc. A quote inside an unquoted field stays an
        // ordinary character.
        field_.append(text_.substr(start, i - start));
        AddField();
        if (i < size && text_[i] == separator_) {
          ++i;
          ++column_;
          continue;
        }
        break;
      }
      // The line end: CR LF, LF or a lone CR.
      if (i < size && text_[i] == '\r') ++i;
      if (i < size && text_[i] == '\n') ++i;
      // Line feeds inside quotes raise line_ too, while row_ grows once per record, so a failure
      // can name the line in the file. A blank line still takes up a row.
      ++line_;
      ++row_;
      column_ = 0;
    }
    return std::nullopt;
  }

 private:
  // A line break inside quotes is part of the field, as a line feed alone,
  // which is how a spreadsheet cell holds one.
  void AppendQuoted(std::size_t from, std::size_t to) {
    for (std::size_t j = from; j < to; ++j) {
      if (text_[j] == '\r' && j + 1 < to && text_[j + 1] == '\n') continue;
      if (text_[j] == '\n') ++line_;
      field_ += text_[j];
    }
  }

  void AddField() {
    // An empty field, quoted or not, is an empty cell, as a spreadsheet
    // program reads it.
    if (field_.empty()) return;
    if (column_ >= columns_) {
      // A field past the column limit is not stored, but the sheet still learns of its row.
      sheet_.NoteRow(row_);
    } else {
      sheet_.AddText(row_, static_cast<std::uint32_t>(column_), field_);
    }
  }

  std::string_view text_;
  char separator_;
  std::uint32_t columns_;
  const LoadOptions& options_;
  Sheet& sheet_;
  std::uint32_t row_ = 0;
  std::uint32_t line_ = 0;
  // Wider than columns_, so that a record with a huge number of separators cannot wrap round to a
  // low column.
  std::uint64_t column_ = 0;
  std::string field_;
};

}  // namespace

std::optional<Failure> CsvBook::Load(const std::string& path) {
  auto bytes = ReadWholeFile(path);
  if (auto* failure = std::get_if<Failure>(&bytes)) return ReasonAlone(*failure, path);
  std::string text;
  {
    std::string raw = std::move(std::get<std::string>(bytes));
    const DetectedEncoding detected = DetectTextEncoding(raw);
    text = DecodeText(std::string_view(raw).substr(detected.mark_length), detected.encoding);
  }

  Sheet sheet;
  sheet.ChooseColumnsWith(options_.column_choice);
  CsvReader reader(text, separator_ != 0 ? separator_ : CsvSeparatorOf(text), options_, sheet);
  if (auto failure = reader.Read()) return failure;
  // The loop reports only every kProgressEvery rows, so the end is reported here.
  if (auto stop = TellRead(options_, text.size(), text.size())) return stop;
  sheet.Finish();
  // Reached only after a full read: a failed or stopped load leaves first_sheet_ untouched.
  first_sheet_ = std::move(sheet);
  return std::nullopt;
}

}  // namespace kestrin::sheets
