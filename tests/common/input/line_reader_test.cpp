#include "common/input/line_reader.h"

#include <gtest/gtest.h>

#include <random>

#include "common/input/input_limits.h"
#include "support/error_texts.h"
#include "support/failing_file_system.h"
#include "support/temp_folder.h"

namespace kestrin {
namespace {

using testing::FailingFileSystem;
using testing::TempFolder;
using testing::WriteBytes;
using Lines = std::vector<std::string>;

Lines ReadAll(const std::string& path, const FileSystem& fs = RealFileSystem(),
              TextEncoding encoding = TextEncoding::kUtf8OrWindows1252) {
  auto opened = LineReader::Open(path, fs, encoding);
  if (auto* failure = std::get_if<Failure>(&opened)) return {"FAILED: " + Sentence(*failure)};
  LineReader& reader = std::get<LineReader>(opened);
  Lines lines;
  std::string_view line;
  while (reader.Next(line)) lines.emplace_back(line);
  if (reader.failure()) lines.push_back("FAILED: " + Sentence(*reader.failure()));
  return lines;
}

struct LinesCase {
  const char* what;
  std::string bytes;
  Lines lines;
};

void PrintTo(const LinesCase& c, std::ostream* out) { *out << c.what; }

class LineReaderTest : public ::testing::TestWithParam<LinesCase> {};

TEST_P(LineReaderTest, splits_at_line_feeds) {
  const LinesCase& c = GetParam();
  TempFolder folder;
  WriteBytes(folder / "r.txt", c.bytes);
  EXPECT_EQ(ReadAll(folder / "r.txt"), c.lines);
}

// Lines cut from bytes in memory follow the same rule as lines read from a file.
TEST_P(LineReaderTest, take_line_cuts_bytes_in_memory_alike) {
  const LinesCase& c = GetParam();
  std::string_view rest = c.bytes;
  std::string_view line;
  Lines lines;
  while (TakeLine(rest, line)) lines.emplace_back(line);
  EXPECT_EQ(lines, c.lines);
}

// ASCII bytes as UTF-16LE behind its mark, as Excel saves "Unicode Text", or
// as UTF-32BE without one.
std::string Widen(std::string_view ascii, TextEncoding encoding) {
  std::string out = encoding == TextEncoding::kUtf16Le ? "\xFF\xFE" : "";
  for (const char c : ascii) {
    if (encoding == TextEncoding::kUtf16Le) {
      out += c;
      out += '\0';
    } else {
      out += std::string(3, '\0') + c;
    }
  }
  return out;
}

TEST_P(LineReaderTest, wide_text_reads_as_its_utf8_lines) {
  const LinesCase& c = GetParam();
  for (const TextEncoding encoding : {TextEncoding::kUtf16Le, TextEncoding::kUtf32Be}) {
    TempFolder folder;
    WriteBytes(folder / "r.txt", Widen(c.bytes, encoding));
    EXPECT_EQ(ReadAll(folder / "r.txt", RealFileSystem(), encoding), c.lines)
        << EncodingName(encoding);
  }
}

INSTANTIATE_TEST_SUITE_P(
    line_reader, LineReaderTest,
    ::testing::Values(LinesCase{"empty file", "", {}}, LinesCase{"one line feed", "\n", {""}},
                      LinesCase{"final line feed gives no extra line", "a\nb\n", {"a", "b"}},
                      LinesCase{"last line without line feed", "a\nb", {"a", "b"}},
                      LinesCase{"CR LF", "a\r\n\r\nb\r\n", {"a", "", "b"}},
                      LinesCase{"CR at the end of the file", "a\r\nb\r", {"a", "b"}},
                      LinesCase{"a CR alone ends a line", "a\rb\r\r\n", {"a", "b", ""}},
                      LinesCase{"CR line ends alone, as Excel for Mac saves text",
                                "1;A;0\r2;B;0\r3;C;0\r",
                                {"1;A;0", "2;B;0", "3;C;0"}},
                      LinesCase{"LF then CR is two line ends", "a\n\rb", {"a", "", "b"}},
                      LinesCase{"line longer than a chunk",
                                std::string(3 * LineReader::kChunkBytes, 'x') + "\r\nend",
                                {std::string(3 * LineReader::kChunkBytes, 'x'), "end"}},
                      LinesCase{"CR LF split across chunks",
                                std::string(LineReader::kChunkBytes - 1, 'y') + "\r\nz",
                                {std::string(LineReader::kChunkBytes - 1, 'y'), "z"}},
                      LinesCase{"a CR alone at the end of a chunk",
                                std::string(LineReader::kChunkBytes - 1, 'y') + "\rz\r\r",
                                {std::string(LineReader::kChunkBytes - 1, 'y'), "z", ""}},
                      LinesCase{"CR line ends after a line longer than a chunk",
                                std::string(LineReader::kChunkBytes + 4464, 'x') + "\ra\rb",
                                {std::string(LineReader::kChunkBytes + 4464, 'x'), "a", "b"}}));

// The separators that come with each line are those of the line itself,
// whether it lay inside a chunk, ran across chunks (a line longer than one
// among them) or ended the file, with every kind of line end.
TEST(line_reader, each_line_comes_with_its_own_separators) {
  std::mt19937 random(38);
  std::string bytes;
  const char* const ends[] = {"\n", "\r\n", "\r"};
  for (int k = 0; k < 30000; ++k) {
    std::string line = "1;" + std::to_string(random() % 1000000000) + ";NAME\xC3\x89;";
    if (random() % 4 == 0) line += "ACCOUNT;MORE;FIELDS;AFTER";
    if (random() % 5000 == 0) line += std::string(LineReader::kChunkBytes + 100, ';');
    bytes += line + ends[random() % 3];
  }
  bytes += "2;123;LAST LINE WITHOUT AN END";
  TempFolder folder;
  WriteBytes(folder / "r.txt", bytes);
  auto opened = LineReader::Open(folder / "r.txt");
  ASSERT_TRUE(std::holds_alternative<LineReader>(opened));
  LineReader& reader = std::get<LineReader>(opened);
  std::string_view rest = bytes, expected;
  std::string_view line;
  LineSeparators separators;
  std::size_t lines = 0;
  while (reader.Next(line, separators)) {
    ASSERT_TRUE(TakeLine(rest, expected));
    ASSERT_EQ(line, expected) << "line " << lines + 1;
    const LineSeparators found = FindLineSeparators(line);
    ASSERT_EQ(separators.count, found.count) << "line " << lines + 1;
    for (std::size_t k = 0; k < found.count; ++k) EXPECT_EQ(separators.at[k], found.at[k]);
    EXPECT_EQ(separators.ascii, found.ascii);
    ++lines;
  }
  EXPECT_FALSE(reader.failure());
  EXPECT_TRUE(rest.empty());
  EXPECT_EQ(lines, 30001u);
}

// The position after each line is the bytes of every line so far with its
// line end, whether the line lay inside a chunk, ran across chunks or ended
// the file without a line feed; at the end it is the file's size.
TEST(line_reader, the_position_counts_the_bytes_of_the_lines_returned) {
  TempFolder folder;
  const std::string long_line(LineReader::kChunkBytes + 34464, 'x');  // runs past the first chunk
  WriteBytes(folder / "r.txt", "ab\r\n\n" + long_line + "\ncd");
  auto opened = LineReader::Open(folder / "r.txt");
  ASSERT_TRUE(std::holds_alternative<LineReader>(opened));
  LineReader& reader = std::get<LineReader>(opened);
  EXPECT_EQ(reader.position(), 0u);
  std::vector<std::uint64_t> positions;
  std::string_view line;
  while (reader.Next(line)) positions.push_back(reader.position());
  const std::uint64_t after_long = 5 + long_line.size() + 1;
  EXPECT_EQ(positions, (std::vector<std::uint64_t>{4, 5, after_long, after_long + 2}));
  EXPECT_EQ(reader.position(), reader.size());
}

// In wide text the position is in the file's bytes, not the decoded ones: it
// never goes back, stays within a chunk of the bytes the lines so far took
// and ends at the file's size, so a long "Unicode Text" list shows its share
// read like any other.
TEST(line_reader, the_position_of_wide_text_counts_the_files_bytes) {
  const std::string line(99, 'x');
  std::string ascii;
  for (int i = 0; i < 3000; ++i) ascii += line + "\n";
  for (const TextEncoding encoding : {TextEncoding::kUtf16Le, TextEncoding::kUtf32Be}) {
    SCOPED_TRACE(EncodingName(encoding));
    TempFolder folder;
    WriteBytes(folder / "r.txt", Widen(ascii, encoding));
    auto opened = LineReader::Open(folder / "r.txt", RealFileSystem(), encoding);
    ASSERT_TRUE(std::holds_alternative<LineReader>(opened));
    LineReader& reader = std::get<LineReader>(opened);
    const std::uint64_t mark = encoding == TextEncoding::kUtf16Le ? 2 : 0;
    const std::uint64_t width = encoding == TextEncoding::kUtf16Le ? 2 : 4;
    std::uint64_t last = 0;
    std::uint64_t lines = 0;
    std::string_view got;
    while (reader.Next(got)) {
      ++lines;
      const std::uint64_t taken = mark + lines * (line.size() + 1) * width;
      ASSERT_GE(reader.position(), last);
      ASSERT_LE(reader.position(), reader.size());
      ASSERT_LE(reader.position() > taken ? reader.position() - taken : taken - reader.position(),
                std::uint64_t{LineReader::kChunkBytes})
          << "after line " << lines;
      last = reader.position();
    }
    EXPECT_EQ(lines, 3000u);
    EXPECT_EQ(reader.position(), reader.size());
  }
}

// A line is held whole until its end comes, so one past the bound is refused
// there, naming it, rather than read on for as long as the file goes.
TEST(line_reader, a_line_past_the_bound_is_refused_naming_it) {
  TempFolder folder;
  WriteBytes(folder / "r.txt", "first\r" + std::string(kMaxLineBytes + 1, 'x') + "\nlast\n");
  EXPECT_EQ(ReadAll(folder / "r.txt"),
            (Lines{"first", "FAILED: cannot read \"" + folder / "r.txt" +
                                "\": line 2 is longer than 16 MiB, the most a line may hold"}));
  // A line as long as the bound is read whole.
  WriteBytes(folder / "r.txt", std::string(kMaxLineBytes, 'x') + "\r\nlast");
  const Lines lines = ReadAll(folder / "r.txt");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(lines[0] == std::string(kMaxLineBytes, 'x'));
  EXPECT_EQ(lines[1], "last");
}

TEST(line_reader, a_read_error_part_way_names_the_file) {
  TempFolder folder;
  WriteBytes(folder / "r.txt", std::string(3 * LineReader::kChunkBytes, 'x') + "\nmore\n");
  const FailingFileSystem fs(FailingFileSystem::Call::kRead, 2, EIO);
  const Lines lines = ReadAll(folder / "r.txt", fs);
  EXPECT_EQ(lines, (Lines{"FAILED: cannot read \"" + folder / "r.txt" +
                          "\": " + std::string(testing::kDeviceError)}));
}

}  // namespace
}  // namespace kestrin
