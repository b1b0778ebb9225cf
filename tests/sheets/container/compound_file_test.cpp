/*
 * Builds compound files in memory, reads a stream back by name, and compares either its bytes or
 * the refusal. The stream cases vary sector size, stream size and the case of the name. The damage
 * cases overwrite or cut bytes at offsets that hold only for the layout the builder makes, and the
 * last test pins two of those offsets on an undamaged file.
 */
#include "sheets/container/compound_file.h"

#include <gtest/gtest.h>

#include "support/compound_file_bytes.h"
#include "support/workbook_files.h"

namespace kestrin::sheets {
namespace {

using testing::CompoundFileBytes;
using testing::NoiseBytes;

// Folds parsing and reading into one string, with "error: " before a failure's sentence, so that a
// test compares a single value whichever step failed. The bound of 2^30 bytes is far above the
// size of the streams built here.
std::string Read(const std::string& file, const char* name) {
  auto parsed = CompoundFile::Parse(file);
  if (auto* error = std::get_if<Failure>(&parsed)) return "error: " + Sentence(*error);
  auto stream = std::get<CompoundFile>(parsed).ReadStream(name, std::uint64_t{1} << 30);
  if (auto* error = std::get_if<Failure>(&stream)) return "error: " + Sentence(*error);
  return std::get<std::string>(stream);
}

struct StreamCase {
  const char* name;
  std::uint32_t sector_size;
  std::size_t stream_size;
  const char* stored_as;
  const char* asked_as;
};

class StreamTest : public ::testing::TestWithParam<StreamCase> {};

// Another stream is stored ahead of the one asked for, so taking the first entry instead of
// searching by name would fail.
TEST_P(StreamTest, reads_back_whole) {
  const StreamCase& c = GetParam();
  const std::string data = NoiseBytes(c.stream_size);
  const std::string file = CompoundFileBytes(
      {{"\x05SummaryInformation", NoiseBytes(200)}, {c.stored_as, data}}, c.sector_size);
  EXPECT_EQ(Read(file, c.asked_as), data);
}

// 70,000 bytes fill 137 sectors of 512, more than the 128 entries one FAT sector holds, but only
// 18 sectors of 4096. The 3,000-byte stream is under the format's 4,096-byte cutoff and so lives
// in the mini stream; 5,000 bytes is over it.
INSTANTIATE_TEST_SUITE_P(
    compound_file, StreamTest,
    ::testing::Values(StreamCase{"in_512_byte_sectors", 512, 70000, "Workbook", "Workbook"},
                      StreamCase{"in_4096_byte_sectors", 4096, 70000, "Workbook", "Workbook"},
                      StreamCase{"in_the_mini_stream", 512, 3000, "Workbook", "Workbook"},
                      StreamCase{"named_in_other_case", 512, 5000, "BOOK", "Book"},
                      StreamCase{"empty", 512, 0, "Workbook", "Workbook"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(compound_file, a_last_sector_cut_short_is_accepted) {
  const std::string data = NoiseBytes(5000);  // 5000 = 9 sectors + 392 bytes
  std::string file = CompoundFileBytes({{"Workbook", data}});
  // Drops the 512 - 392 = 120 bytes that pad the last sector. The stream ends the file, so no byte
  // of its data is lost.
  file.resize(file.size() - (512 - 5000 % 512));
  EXPECT_EQ(Read(file, "Workbook"), data);
}

TEST(compound_file, nested_streams_are_not_top_level) {
  const std::string file = CompoundFileBytes({{"Other", NoiseBytes(100)}});
  EXPECT_EQ(Read(file, "Workbook"), "error: the workbook has no Workbook stream");
}

// Reads little-endian. The casts to unsigned char keep bytes from 0x80 up from being
// sign-extended, and the top byte is widened first so that its shift does not overflow an int.
std::uint32_t U32At(const std::string& bytes, std::size_t at) {
  return static_cast<unsigned char>(bytes[at]) | (static_cast<unsigned char>(bytes[at + 1]) << 8) |
         (static_cast<unsigned char>(bytes[at + 2]) << 16) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24);
}
void PutU32(std::string& bytes, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(v >> (8 * i));
}

struct DamageCase {
  const char* name;
  void (*damage)(std::string& file);
  const char* reason;
};

class DamageTest : public ::testing::TestWithParam<DamageCase> {};

// 9,000 bytes take 18 ordinary sectors, 2 to 19, with 216 bytes of padding. Sector 5 is therefore
// inside the chain, and cutting 3,000 bytes off the end loses data, not just padding.
TEST_P(DamageTest, is_refused) {
  std::string file = CompoundFileBytes({{"Workbook", NoiseBytes(9000)}});
  GetParam().damage(file);
  EXPECT_EQ(Read(file, "Workbook"), std::string("error: ") + GetParam().reason);
}

// The layout the writer makes: header, FAT in sector 0, directory in sector 1,
// then the stream from sector 2 on.
INSTANTIATE_TEST_SUITE_P(
    compound_file, DamageTest,
    ::testing::Values(
        DamageCase{"a_chain_that_loops",
                   [](std::string& f) { PutU32(f, 512 + 4 * 5, 3); },  // sector 5 leads back to 3
                   "the workbook is damaged or truncated"},
        DamageCase{"a_chain_past_the_file", [](std::string& f) { PutU32(f, 512 + 4 * 5, 400000); },
                   "the workbook is damaged or truncated"},
        DamageCase{"a_fat_sector_past_the_file", [](std::string& f) { PutU32(f, 0x4C, 99999); },
                   "the workbook is damaged or truncated"},
        DamageCase{"a_fat_count_past_the_file", [](std::string& f) { PutU32(f, 0x2C, 0x7FFFFFFF); },
                   "the workbook is damaged or truncated"},
        DamageCase{"a_stream_larger_than_the_file",
                   [](std::string& f) { PutU32(f, 1024 + 128 + 0x78, 0x7FFFFFFF); },
                   "the workbook is damaged or truncated"},
        DamageCase{"an_odd_sector_size", [](std::string& f) { f[0x1E] = 10; },
                   "the workbook is damaged or truncated"},
        DamageCase{"cut_inside_the_stream", [](std::string& f) { f.resize(f.size() - 3000); },
                   "the workbook is damaged or truncated"},
        DamageCase{"no_signature", [](std::string& f) { f[0] = 'X'; }, "not an .xls workbook"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(compound_file, the_damage_cases_start_from_a_sound_file) {
  const std::string file = CompoundFileBytes({{"Workbook", NoiseBytes(9000)}});
  EXPECT_EQ(U32At(file, 0x30), 1u);               // the directory in sector 1
  // Sector n starts at 512 * (n + 1), so the directory in sector 1 starts at 1024. Its entries are
  // 128 bytes and the first is the root, which puts the stream's entry at 1152, with its first
  // sector at 0x74 and its size at 0x78.
  EXPECT_EQ(U32At(file, 1024 + 128 + 0x74), 2u);  // the stream from sector 2
  EXPECT_EQ(Read(file, "Workbook"), NoiseBytes(9000));
}

}  // namespace
}  // namespace kestrin::sheets
