/*
 * Builds workbook files in memory and checks that OpenBook either reads them or refuses them with
 * the expected message. Each parameterised case writes its bytes to a temporary folder, opens that
 * file, then compares the first sheet's end row and its cell A1. Stream makes most of the workbook
 * streams, and CompoundFileBytes wraps them where a case needs a container. Refusals have a test
 * of their own, as they read the Failure side of the result.
 */
#include "sheets/xls/xls_book.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/biff_bytes.h"
#include "support/book_opening.h"
#include "support/compound_file_bytes.h"
#include "support/temp_folder.h"
#include "support/workbook_files.h"

namespace kestrin::sheets {
namespace {

using testing::OpenBook;
using namespace std::string_literals;
using testing::BiffSheet;
using testing::BiffStream;
using testing::BiffWorkbookStream;
using testing::CellHead;
using testing::CompoundFileBytes;
using testing::Le16;
using testing::Le64;
using testing::TempFolder;
using testing::WriteBytes;

// A workbook whose first cell, A1, holds 42, and whose rows go on as padding
// to make the stream `rows` long.
std::string Stream(std::uint16_t version = 0x0600, std::uint16_t rows = 1) {
  testing::BiffRecordList cells;
  // One number per row, in the first column, so the sheet's end row equals `rows`: 20 rows fill 0
  // to 19 and give 20.
  for (std::uint16_t r = 0; r < rows; ++r) cells.emplace_back(0x0203, CellHead(r, 0, 0) + Le64(42));
  return BiffWorkbookStream({}, {BiffSheet{0, 0x0010, cells}}, version);
}

struct FileCase {
  // Becomes the end of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  std::string bytes;
  std::uint32_t end_row;
};

class XlsFileTest : public ::testing::TestWithParam<FileCase> {};

TEST_P(XlsFileTest, first_cell_is_read) {
  TempFolder folder;
  WriteBytes(folder / "w.xls", GetParam().bytes);
  auto opened = OpenBook(folder / "w.xls");
  // Has to stop the test on a failure, since the std::get below would throw. The message's
  // std::get<Failure> runs only when the check fails.
  ASSERT_TRUE(std::holds_alternative<std::unique_ptr<Book>>(opened))
      << Sentence(std::get<Failure>(opened));
  const Sheet* sheet = std::get<std::unique_ptr<Book>>(opened)->GetSheet(0);
  EXPECT_EQ(sheet->EndRow(), GetParam().end_row);
  EXPECT_EQ(sheet->ReadNumber(0, 0), 42);
}

std::string CutLastSector(std::string file, std::size_t stream_size) {
  // Drops the padding after the stream in its last 512-byte sector: a stream of 1000 bytes uses
  // 488 of that sector, so 24 go. The outer % 512 makes the cut 0 when the stream ends exactly on
  // a sector. The stream's data must come last in the file, and stream_size must be its unpadded
  // length.
  file.resize(file.size() - (512 - stream_size % 512) % 512);
  return file;
}

INSTANTIATE_TEST_SUITE_P(
    xls_book, XlsFileTest,
    ::testing::Values(
        FileCase{"excel_97_workbook_stream", CompoundFileBytes({{"Workbook", Stream()}}), 1},
        FileCase{"small_stream_in_the_mini_stream",
                 CompoundFileBytes({{"Workbook", Stream(0x0600, 20)}}), 20},
        FileCase{"excel_95_book_stream", CompoundFileBytes({{"Book", Stream(0x0500)}}), 1},
        FileCase{"stream_named_in_capitals", CompoundFileBytes({{"BOOK", Stream(0x0500, 300)}}),
                 300},
        FileCase{"last_sector_cut_short",
                 CutLastSector(CompoundFileBytes({{"Workbook", Stream(0x0600, 400)}}),
                               Stream(0x0600, 400).size()),
                 400},
        FileCase{"excel_97_workbook_stream_without_a_compound_file", Stream(0x0600, 3), 3},
        FileCase{"worksheet_stream_without_a_compound_file_behind_a_short_bof",
                 BiffStream({{0x0809, Le16(0) + Le16(0x0010) + Le16(0)},
                             {0x0203, CellHead(0, 0, 0) + Le64(42)},
                             {0x000A, ""}}),
                 1},
        FileCase{"excel_2_file_without_a_compound_file",
                 BiffStream({{0x0009, Le16(2) + Le16(0x0010)},
                             {0x0003, Le16(0) + Le16(0) + "\0\0\0"s + Le64(42)},
                             {0x000A, ""}}),
                 1}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(xls_book, a_compound_file_without_a_workbook_stream_is_refused) {
  TempFolder folder;
  WriteBytes(folder / "p.xls", CompoundFileBytes({{"PowerPoint Document", "x"}}));
  auto opened = OpenBook(folder / "p.xls");
  ASSERT_TRUE(std::holds_alternative<Failure>(opened));
  // Compared whole, while the encrypted file below is held only to the start of its message.
  EXPECT_EQ(Sentence(std::get<Failure>(opened)), "not an .xls workbook (no workbook stream)");

  // A password-protected .xlsx container named .xls goes to the .xlsx
  // decryption, which names what it does not read.
  testing::WriteEncryptedXlsxContainer(folder / "e.xls");
  opened = OpenBook(folder / "e.xls");
  ASSERT_TRUE(std::holds_alternative<Failure>(opened));
  EXPECT_THAT(
      Sentence(std::get<Failure>(opened)),
      ::testing::StartsWith("the workbook is encrypted with an unknown kind of encryption"));
}

}  // namespace
}  // namespace kestrin::sheets
