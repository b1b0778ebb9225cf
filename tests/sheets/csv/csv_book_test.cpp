#include "sheets/csv/csv_book.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "common/input/byte_source.h"
#include "common/input/input_limits.h"
#include "common/text/utf8.h"
#include "support/book_opening.h"
#include "support/error_texts.h"
#include "support/temp_folder.h"

namespace kestrin::sheets {
namespace {

using testing::OpenBook;
using testing::TempFolder;
using testing::WriteBytes;
using Rows = std::vector<std::vector<std::string>>;

std::string ReplaceQuotes(const std::string& text) {
  std::string out;
  for (const char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out;
}

// ASCII and UTF-8 text as UTF-16LE behind its mark.
std::string Utf16Le(const std::string& utf8) {
  std::string out = "\xFF\xFE";
  for (std::size_t at = 0; at < utf8.size();) {
    char32_t c = 0;
    const std::size_t length = std::max<std::size_t>(DecodeUtf8(utf8, at, c), 1);
    out += static_cast<char>(c & 0xFF);
    out += static_cast<char>(c >> 8);
    at += length;
  }
  return out;
}

// Every cell of the sheet, row by row, up to its end row and the widest row;
// an empty cell as "(empty)".
Rows CellsOf(const Sheet& sheet, std::uint32_t columns) {
  Rows rows;
  for (std::uint32_t r = 0; r < sheet.EndRow(); ++r) {
    std::vector<std::string> row;
    for (std::uint32_t c = 0; c < columns; ++c) {
      EXPECT_NE(sheet.KindOf(r, c), CellKind::kNumber) << "every field is a text";
      row.push_back(sheet.KindOf(r, c) == CellKind::kText ? std::string(sheet.ReadText(r, c))
                                                          : "(empty)");
    }
    rows.push_back(row);
  }
  return rows;
}

struct CsvCase {
  const char* what;
  std::string bytes;
  Rows rows;  // three columns each
};

void PrintTo(const CsvCase& c, std::ostream* out) { *out << c.what; }

class CsvBookTest : public ::testing::TestWithParam<CsvCase> {};

TEST_P(CsvBookTest, reads_every_field_as_a_text) {
  TempFolder folder;
  WriteBytes(folder / "list.csv", GetParam().bytes);
  auto opened = OpenBook(folder / "list.csv");
  ASSERT_TRUE(std::holds_alternative<std::unique_ptr<Book>>(opened))
      << Sentence(std::get<Failure>(opened));
  const Sheet* sheet = std::get<std::unique_ptr<Book>>(opened)->GetSheet(0);
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(CellsOf(*sheet, 3), GetParam().rows);
}

const char* kE = "(empty)";

INSTANTIATE_TEST_SUITE_P(
    csv_book, CsvBookTest,
    ::testing::Values(
        CsvCase{"plain fields, CR LF",
                "TIN,Name\r\n12-3456789,Acme\r\n",
                {{"TIN", "Name", kE}, {"12-3456789", "Acme", kE}}},
        CsvCase{"quoted fields with separators, doubled quotes and line breaks (CR LF read as LF)",
                "TIN,Name\n\"1,2\",\"say \"\"hi\"\"\"\n\"a\r\nb\",\"\"\"\"\n",
                {{"TIN", "Name", kE}, {"1,2", "say \"hi\"", kE}, {"a\nb", "\"", kE}}},
        CsvCase{"text after a closing quote is kept, a quote inside a field is a quote",
                "TIN,Name\n\"12\"34,ab\"c\n",
                {{"TIN", "Name", kE}, {"1234", "ab\"c", kE}}},
        CsvCase{"empty fields are empty cells; blank lines are rows, trailing ones are not",
                "TIN,Name\n,x,\n\n\"\",y\n\n\n",
                {{"TIN", "Name", kE}, {kE, "x", kE}, {kE, kE, kE}, {kE, "y", kE}}},
        CsvCase{"no line end after the last line; a lone CR ends a line",
                "TIN,Name\r1,a\r2,b",
                {{"TIN", "Name", kE}, {"1", "a", kE}, {"2", "b", kE}}},
        CsvCase{"semicolons when the header has them and no comma",
                "TIN;Name\n12-3456789;Acme, Inc.\n",
                {{"TIN", "Name", kE}, {"12-3456789", "Acme, Inc.", kE}}},
        CsvCase{"tabs when the header has them and no comma",
                "TIN\tName\tNote\n1\tAcme; Inc.\tx, y\n",
                {{"TIN", "Name", "Note"}, {"1", "Acme; Inc.", "x, y"}}},
        CsvCase{"a comma in the header wins over semicolons",
                "TIN,Name;Alias\n1;2,3\n",
                {{"TIN", "Name;Alias", kE}, {"1;2", "3", kE}}},
        CsvCase{"a quoted separator in the header does not count",
                "\"T,IN\";Name\n1;a\n",
                {{"T,IN", "Name", kE}, {"1", "a", kE}}},
        CsvCase{"UTF-8 with a byte-order mark",
                "\xEF\xBB\xBFTIN,Name\n1,Zo\xC3\xAB\n",
                {{"TIN", "Name", kE}, {"1", "Zo\xC3\xAB", kE}}},
        CsvCase{"Windows-1252",
                "TIN,Name\n1,Zo\xEB Caf\xE9 \x80\n",
                {{"TIN", "Name", kE}, {"1", "Zo\xC3\xAB Caf\xC3\xA9 \xE2\x82\xAC", kE}}},
        CsvCase{"numbers and dates stay as written",
                "TIN,Name\n1.23457E+08,a\n012345678,3/5/2024\n",
                {{"TIN", "Name", kE}, {"1.23457E+08", "a", kE}, {"012345678", "3/5/2024", kE}}},
        CsvCase{"an empty file is an empty list", "", {}}));

TEST(csv_book, columns_beyond_the_kept_ones_count_for_rows) {
  TempFolder folder;
  WriteBytes(folder / "list.csv", "TIN,Name\n,,,far\n");
  LoadOptions options;
  options.columns = 2;
  auto opened = OpenBook(folder / "list.csv", options);
  ASSERT_TRUE(std::holds_alternative<std::unique_ptr<Book>>(opened));
  const Sheet* sheet = std::get<std::unique_ptr<Book>>(opened)->GetSheet(0);
  EXPECT_EQ(sheet->EndRow(), 2u);
  EXPECT_EQ(sheet->KindOf(1, 3), CellKind::kEmpty);
}

TEST(csv_book, refusals_name_the_reason) {
  TempFolder folder;
  const std::pair<std::string, std::string> cases[] = {
      {"TIN,Name\n1,\"open\n2,b\n",
       "the list is damaged (the quote opened on line 2 is never closed)"},
  };
  for (const auto& [bytes, reason] : cases) {
    WriteBytes(folder / "list.csv", bytes);
    auto opened = OpenBook(folder / "list.csv");
    ASSERT_TRUE(std::holds_alternative<Failure>(opened)) << bytes;
    EXPECT_EQ(Sentence(std::get<Failure>(opened)), reason);
  }
  EXPECT_EQ(Sentence(std::get<Failure>(OpenBook(folder / "missing.csv"))), testing::kNoSuchFile);
}

// A list is read a piece at a time, not held whole: records, quoted fields,
// line breaks inside quotes, doubled quotes and CR LF cut between two pieces
// read as if the list were one piece, in every encoding.
TEST(csv_book, a_list_of_many_pieces_reads_as_one) {
  std::string list = "TIN,Name,Note\r\n";
  Rows expected = {{"TIN", "Name", "Note"}};
  for (int i = 0; list.size() < 5'000'000; ++i) {
    const std::string tin = std::to_string(100000000 + i);
    const std::string name = "PAYEE " + std::string(i % 97, 'N') + " \"" + std::to_string(i) + "\"";
    const std::string note = i % 3 == 0 ? "line one\nline two" : "Caf\xC3\xA9";
    list += tin + ",\"" + ReplaceQuotes(name) + "\",\"" + note + "\"\r\n";
    expected.push_back({tin, name, note});
  }
  TempFolder folder;
  struct Encoded {
    const char* what;
    std::string bytes;
  };
  for (const Encoded& encoded :
       {Encoded{"UTF-8", list}, Encoded{"UTF-8 behind a mark", "\xEF\xBB\xBF" + list},
        Encoded{"UTF-16", Utf16Le(list)}}) {
    WriteBytes(folder / "list.csv", encoded.bytes);
    auto opened = OpenBook(folder / "list.csv");
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<Book>>(opened)) << encoded.what;
    const Rows rows = CellsOf(*std::get<std::unique_ptr<Book>>(opened)->GetSheet(0), 3);
    ASSERT_EQ(rows.size(), expected.size()) << encoded.what;
    for (std::size_t r = 0; r < rows.size(); ++r) {
      ASSERT_EQ(rows[r], expected[r]) << encoded.what << ", row " << r;
    }
  }
  // One byte that is no UTF-8, far past the first piece, makes all of the
  // list Windows-1252, as it always did.
  WriteBytes(folder / "list.csv", list + "1,\xE9\r\n");
  auto opened = OpenBook(folder / "list.csv");
  ASSERT_TRUE(std::holds_alternative<std::unique_ptr<Book>>(opened));
  const Sheet& sheet = *std::get<std::unique_ptr<Book>>(opened)->GetSheet(0);
  EXPECT_EQ(sheet.ReadText(2, 2), "Caf\xC3\x83\xC2\xA9");
  EXPECT_EQ(sheet.ReadText(sheet.EndRow() - 1, 1), "\xC3\xA9");
}

// The reading that finds a byte of Windows-1252 past the first piece reads
// the list again as Windows-1252, from the start: what it read as UTF-8 until
// then, a refusal too, counts for nothing. A cell of 20,000 characters as
// UTF-8 is 40,000 as Windows-1252, more than a cell holds.
TEST(csv_book, a_list_found_to_be_windows_1252_is_judged_as_windows_1252) {
  std::string list = "TIN,Name\r\n1," + std::string(40000, '\0') + "\r\n";
  for (std::size_t at = list.find('\0'); at < list.size() && list[at] == '\0'; at += 2) {
    list.replace(at, 2, "\xC3\xA9");
  }
  while (list.size() < 3'000'000) list += "2,Payee\r\n";
  TempFolder folder;
  WriteBytes(folder / "list.csv", list);
  ASSERT_TRUE(std::holds_alternative<std::unique_ptr<Book>>(OpenBook(folder / "list.csv")));
  WriteBytes(folder / "list.csv", list + "3,Caf\xE9\r\n");
  auto opened = OpenBook(folder / "list.csv");
  ASSERT_TRUE(std::holds_alternative<Failure>(opened));
  EXPECT_EQ(Sentence(std::get<Failure>(opened)),
            "field 2 of line 2 holds more than 32,767 characters (the most a cell may hold)");
}

// What waits for the rest of its record is held whole, so a record is no
// longer than a line may be.
TEST(csv_book, a_record_past_the_line_bound_is_refused) {
  TempFolder folder;
  WriteBytes(folder / "list.csv", "TIN,Name\n1,\"" + std::string(kMaxLineBytes + 10, 'N'));
  EXPECT_EQ(Sentence(std::get<Failure>(OpenBook(folder / "list.csv"))),
            "the list is damaged (the quote opened on line 2 is not closed within 16 MiB, the "
            "most a line may hold)");
  WriteBytes(folder / "list.csv",
             "TIN,Name\n1,2\n3," + std::string(kMaxLineBytes + (2 << 20), 'N') + "\n");
  EXPECT_EQ(Sentence(std::get<Failure>(OpenBook(folder / "list.csv"))),
            "line 3 is longer than 16 MiB, the most a line may hold");
}

TEST(csv_book, more_rows_than_a_sheet_holds_are_refused_not_cut) {
  TempFolder folder;
  std::string bytes;
  bytes.reserve(kMaxRows * 2 + 8);
  for (std::uint32_t i = 0; i <= kMaxRows; ++i) bytes += "1\n";
  WriteBytes(folder / "list.csv", bytes);
  auto opened = OpenBook(folder / "list.csv");
  ASSERT_TRUE(std::holds_alternative<Failure>(opened));
  EXPECT_EQ(Sentence(std::get<Failure>(opened)), "the list has more than 1,048,576 lines");
}

// What a reader streams: each row's cells as "column=text", row by row, and
// where the reading started again.
class RecordingRows final : public RowSink {
 public:
  std::optional<Failure> Row(const SheetRow& row) override {
    std::string line = std::to_string(row.index) + ":";
    for (const RowCell& cell : row.cells) {
      line += " " + std::to_string(cell.column) + "=" + std::string(cell.text);
    }
    rows.push_back(line);
    return std::nullopt;
  }
  void Restart() override { rows.push_back("restart"); }
  std::vector<std::string> rows;
};

// The reader holds the first rows until the choice has seen them, hands them
// on whole, then every later row in the chosen columns; rows without a kept
// cell are not handed on, but a cell right of those kept counts for the end.
TEST(csv_book, rows_are_streamed_the_first_ones_whole_then_in_the_chosen_columns) {
  std::vector<std::uint32_t> seen;
  const ColumnChoice choice{2, [&seen](const Sheet& first_rows) {
                              seen = {first_rows.EndRow(), first_rows.EndColumn()};
                              return std::vector<std::uint32_t>{2, 0};
                            }};
  LoadOptions options;
  options.column_choice = &choice;
  options.columns = 4;
  const std::string list = "a,b,c\n\"d\"\"\",e,f\ng,h,i\n,only b,\n\nj,,\"k\r\nl\"\n,,,,far\n";
  RecordingRows sink;
  auto end = ReadCsvRows(MemoryBytes(list), options, 0, sink);
  ASSERT_TRUE(std::holds_alternative<std::uint32_t>(end)) << Sentence(std::get<Failure>(end));
  EXPECT_EQ(std::get<std::uint32_t>(end), 7u);
  EXPECT_EQ(seen, (std::vector<std::uint32_t>{2, 3}));
  EXPECT_EQ(sink.rows, (std::vector<std::string>{"0: 0=a 1=b 2=c", "1: 0=d\" 1=e 2=f", "2: 0=g 2=i",
                                                 "5: 0=j 2=k\nl"}));

  // A list shorter than the first rows is chosen from at its end.
  RecordingRows short_sink;
  ASSERT_TRUE(std::holds_alternative<std::uint32_t>(
      ReadCsvRows(MemoryBytes("x,y,z\n"), options, 0, short_sink)));
  EXPECT_EQ(seen, (std::vector<std::uint32_t>{1, 3}));
  EXPECT_EQ(short_sink.rows, (std::vector<std::string>{"0: 0=x 1=y 2=z"}));
}

// A byte that is no UTF-8 far into the list starts the reading again: the
// sink forgets the rows it was given, and is given them again as
// Windows-1252.
TEST(csv_book, a_list_found_late_not_to_be_utf8_is_streamed_again) {
  std::string list = "Caf\xC3\xA9,1\n";
  while (list.size() < 3 * kCsvBlockBytes) list += "payee,2\n";
  list += "Zo\xEB,3\n";
  RecordingRows sink;
  LoadOptions options;
  options.columns = 1;
  auto end = ReadCsvRows(MemoryBytes(list), options, 0, sink);
  ASSERT_TRUE(std::holds_alternative<std::uint32_t>(end));
  const auto restart = std::find(sink.rows.begin(), sink.rows.end(), "restart");
  ASSERT_NE(restart, sink.rows.end());
  EXPECT_EQ(sink.rows.front(), "0: 0=Caf\xC3\xA9");
  EXPECT_EQ(*(restart + 1), "0: 0=Caf\xC3\x83\xC2\xA9");
  EXPECT_EQ(sink.rows.back(), std::to_string(std::get<std::uint32_t>(end) - 1) + ": 0=Zo\xC3\xAB");
  EXPECT_EQ(static_cast<std::size_t>(sink.rows.end() - restart - 1), std::get<std::uint32_t>(end));
}

}  // namespace
}  // namespace kestrin::sheets
