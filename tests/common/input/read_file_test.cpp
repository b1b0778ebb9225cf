/*
 * Writes files of known content, reads each back with ReadWholeFile and compares every byte, first
 * over a range of sizes and then on both sides of an explicit size bound. The result holds either
 * the bytes or a Failure, so each test asserts which one it has before taking it out.
 */
#include "common/input/read_file.h"

#include <gtest/gtest.h>

#include <string>

#include "support/temp_folder.h"

namespace kestrin {
namespace {

using testing::TempFolder;
using testing::WriteBytes;

std::string Pattern(std::size_t size) {
  std::string bytes(size, '\0');
  // 65536 leaves 16 when divided by 26, so the byte at 65536 is 'q', not 'a': a 64 KiB block lost
  // or read twice shifts the letters and fails the comparison.
  for (std::size_t at = 0; at < size; ++at) bytes[at] = static_cast<char>('a' + at % 26);
  return bytes;
}

// Sizes around the spare byte and the 64 KiB steps the reader grows by when
// a file has grown since it was measured.
TEST(ReadWholeFileTest, returns_every_byte_whatever_the_size) {
  constexpr std::size_t kSizes[] = {0, 1, 2, 65535, 65536, 65537, 1 << 20};
  TempFolder folder;
  for (const std::size_t size : kSizes) {
    const std::string bytes = Pattern(size);
    WriteBytes(folder / "f.txt", bytes);
    auto read = ReadWholeFile(folder / "f.txt", RealFileSystem());
    ASSERT_TRUE(std::holds_alternative<std::string>(read)) << size;
    EXPECT_EQ(std::get<std::string>(read), bytes) << size;
  }
}

TEST(ReadWholeFileTest, reads_a_file_of_exactly_the_bound_and_refuses_one_byte_more) {
  TempFolder folder;
  WriteBytes(folder / "f.txt", Pattern(4096));
  auto read = ReadWholeFile(folder / "f.txt", RealFileSystem(), 4096);
  ASSERT_TRUE(std::holds_alternative<std::string>(read));
  EXPECT_EQ(std::get<std::string>(read), Pattern(4096));

  WriteBytes(folder / "f.txt", Pattern(4097));
  auto refused = ReadWholeFile(folder / "f.txt", RealFileSystem(), 4096);
  ASSERT_TRUE(std::holds_alternative<Failure>(refused));
  EXPECT_NE(Sentence(std::get<Failure>(refused)).find("too large"), std::string::npos);
}

}  // namespace
}  // namespace kestrin
