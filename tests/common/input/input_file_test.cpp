#include "common/input/input_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/input/file_digest.h"
#include "support/counting_file_system.h"
#include "support/error_texts.h"
#include "support/failing_file_system.h"
#include "support/temp_folder.h"

namespace kestrin {
namespace {

using testing::CountingFileSystem;
using testing::TempFolder;
using testing::WriteBytes;

std::string Pattern(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t at = 0; at < size; ++at) bytes[at] = static_cast<char>('a' + at * 7 % 26);
  return bytes;
}

std::string ReadAt(const InputFile& file, std::uint64_t offset, std::size_t length) {
  std::string out;
  EXPECT_FALSE(file.Append(offset, length, out));
  return out;
}

// How readers read a file: pieces in order (the text readers), a head and
// then the whole (the zip packages), sectors here and there (a compound
// file's directory at its end first). Whichever way, each byte comes from the
// disk once, and the hash is the file's.
struct ReadingCase {
  const char* what;
  std::size_t size;
  std::vector<std::pair<std::uint64_t, std::size_t>> reads;  // offset, length
  bool whole;                                                // then Whole()
};

void PrintTo(const ReadingCase& c, std::ostream* out) { *out << c.what; }

class InputFileTest : public ::testing::TestWithParam<ReadingCase> {};

TEST_P(InputFileTest, reads_each_byte_once_and_hashes_the_file) {
  const ReadingCase& c = GetParam();
  TempFolder folder;
  const std::string bytes = Pattern(c.size);
  WriteBytes(folder / "list", bytes);
  const CountingFileSystem fs;
  auto opened = InputFile::Open(folder / "list", fs);
  ASSERT_TRUE(std::holds_alternative<std::unique_ptr<InputFile>>(opened));
  const InputFile& file = *std::get<std::unique_ptr<InputFile>>(opened);
  EXPECT_EQ(file.size(), c.size);
  for (const auto& [offset, length] : c.reads) {
    EXPECT_EQ(ReadAt(file, offset, length),
              bytes.substr(std::min<std::size_t>(offset, c.size), length))
        << offset;
  }
  if (c.whole) {
    auto whole = file.Whole(c.size);
    ASSERT_TRUE(std::holds_alternative<std::string_view>(whole));
    EXPECT_EQ(std::get<std::string_view>(whole), bytes);
    // Read again, the bytes come from memory.
    EXPECT_EQ(ReadAt(file, c.size / 3, 100), bytes.substr(c.size / 3, 100));
  }
  auto sha256 = file.Sha256();
  ASSERT_TRUE(std::holds_alternative<std::string>(sha256));
  EXPECT_EQ(std::get<std::string>(sha256), Sha256Hex(bytes));
  EXPECT_EQ(fs.Opens(folder / "list"), 1);
  EXPECT_TRUE(fs.ReadTwice(folder / "list").empty());
  EXPECT_EQ(fs.BytesRead(folder / "list"), c.size);
}

INSTANTIATE_TEST_SUITE_P(
    input_file, InputFileTest,
    ::testing::Values(
        ReadingCase{"nothing read but the hash", 100000, {}, false},
        ReadingCase{"an empty file", 0, {{0, 10}}, false},
        ReadingCase{"a file shorter than its head", 300, {{0, 8}, {0, 1000}}, false},
        ReadingCase{
            "pieces in order", 200000, {{0, 65536}, {65536, 65536}, {131072, 80000}}, false},
        ReadingCase{"the head, then the whole", 100000, {{0, 8192}}, true},
        ReadingCase{"the end first, then the start, then the middle",
                    50000,
                    {{49000, 1000}, {0, 512}, {20000, 4096}, {9000, 3000}, {48000, 1500}},
                    false},
        ReadingCase{"read ahead, then the whole", 50000, {{30000, 5000}, {0, 100}}, true},
        ReadingCase{
            "the same bytes twice", 30000, {{10000, 100}, {10000, 100}, {0, 20000}}, false}));

// A reader lets go of the whole once it is done with it (a workbook's package
// is not held while the run holds its rows); bytes read after that come from
// the disk again, and the hash is still the file's, each byte hashed once.
TEST(input_file, a_released_whole_is_read_again_and_hashed_once) {
  TempFolder folder;
  const std::string bytes = Pattern(100000);
  WriteBytes(folder / "list", bytes);
  const CountingFileSystem fs;
  auto opened = InputFile::Open(folder / "list", fs);
  ASSERT_TRUE(std::holds_alternative<std::unique_ptr<InputFile>>(opened));
  const InputFile& file = *std::get<std::unique_ptr<InputFile>>(opened);
  ASSERT_TRUE(std::holds_alternative<std::string_view>(file.Whole(bytes.size())));
  file.ReleaseWhole();
  EXPECT_EQ(fs.BytesRead(folder / "list"), bytes.size());
  EXPECT_EQ(ReadAt(file, 5000, 300), bytes.substr(5000, 300));
  auto whole = file.Whole(bytes.size());
  ASSERT_TRUE(std::holds_alternative<std::string_view>(whole));
  EXPECT_EQ(std::get<std::string_view>(whole), bytes);
  file.ReleaseWhole();
  auto sha256 = file.Sha256();
  ASSERT_TRUE(std::holds_alternative<std::string>(sha256));
  EXPECT_EQ(std::get<std::string>(sha256), Sha256Hex(bytes));
  EXPECT_EQ(fs.Opens(folder / "list"), 1);
}

// The whole of a file read into memory, as the zip packages and the web
// pages are: sizes around its head, the spare byte and the 64 KiB steps the
// reader grows by when a file has grown since it was measured.
std::variant<std::string, Failure> ReadWhole(const std::string& path, std::uint64_t max_bytes) {
  auto opened = InputFile::Open(path, RealFileSystem());
  if (auto* failure = std::get_if<Failure>(&opened)) return *failure;
  auto whole = std::get<std::unique_ptr<InputFile>>(opened)->Whole(max_bytes);
  if (auto* failure = std::get_if<Failure>(&whole)) return *failure;
  return std::string(std::get<std::string_view>(whole));
}

TEST(input_file, whole_returns_every_byte_whatever_the_size) {
  constexpr std::size_t kSizes[] = {0, 1, 2, 8191, 8192, 8193, 65535, 65536, 65537, 1 << 20};
  TempFolder folder;
  for (const std::size_t size : kSizes) {
    const std::string bytes = Pattern(size);
    WriteBytes(folder / "f.txt", bytes);
    auto read = ReadWhole(folder / "f.txt", std::uint64_t{1} << 30);
    ASSERT_TRUE(std::holds_alternative<std::string>(read)) << size;
    EXPECT_EQ(std::get<std::string>(read), bytes) << size;
  }
}

TEST(input_file, whole_reads_a_file_of_exactly_the_bound_and_refuses_one_byte_more) {
  TempFolder folder;
  WriteBytes(folder / "f.txt", Pattern(4096));
  auto read = ReadWhole(folder / "f.txt", 4096);
  ASSERT_TRUE(std::holds_alternative<std::string>(read));
  EXPECT_EQ(std::get<std::string>(read), Pattern(4096));

  WriteBytes(folder / "f.txt", Pattern(4097));
  auto refused = ReadWhole(folder / "f.txt", 4096);
  ASSERT_TRUE(std::holds_alternative<Failure>(refused));
  EXPECT_NE(Sentence(std::get<Failure>(refused)).find("too large"), std::string::npos);
}

TEST(input_file, bytes_in_memory_read_as_the_file_would) {
  const std::string bytes = Pattern(20000);
  const auto file = InputFile::InMemory("/lists/payees.txt", bytes);
  EXPECT_EQ(file->path(), "/lists/payees.txt");
  EXPECT_EQ(ReadAt(*file, 19990, 100), bytes.substr(19990));
  EXPECT_EQ(std::get<std::string_view>(file->Whole(20000)), bytes);
  EXPECT_EQ(Sentence(std::get<Failure>(file->Whole(19999))), "file too large (over 19,999 bytes)");
  EXPECT_EQ(std::get<std::string>(file->Sha256()), Sha256Hex(bytes));
}

TEST(input_file, a_file_that_cannot_be_opened_or_read_says_why) {
  TempFolder folder;
  const auto missing = InputFile::Open(folder / "missing.txt", RealFileSystem());
  EXPECT_EQ(Sentence(std::get<Failure>(missing)),
            "cannot read \"" + folder / "missing.txt" + "\": " + std::string(testing::kNoSuchFile));
  testing::MakeFolder(folder / "d.txt");
  EXPECT_EQ(Sentence(std::get<Failure>(InputFile::Open(folder / "d.txt", RealFileSystem()))),
            "cannot read \"" + folder / "d.txt" + "\": " + std::string(testing::kIsAFolder));

  // A read that fails is the reason alone: the reader's caller names the file.
  WriteBytes(folder / "l.txt", Pattern(20000));
  const testing::FailingFileSystem fs(testing::FailingFileSystem::Call::kRead, 2, EIO);
  auto opened = InputFile::Open(folder / "l.txt", fs);
  const InputFile& file = *std::get<std::unique_ptr<InputFile>>(opened);
  std::string out;
  EXPECT_FALSE(file.Append(0, 100, out));  // the head, the first read
  const auto failed = file.Append(10000, 100, out);
  ASSERT_TRUE(failed);
  EXPECT_EQ(Sentence(*failed), testing::kDeviceError);
  // The next reads go on where they left off.
  EXPECT_EQ(std::get<std::string_view>(file.Whole(20000)), Pattern(20000));
}

}  // namespace
}  // namespace kestrin
