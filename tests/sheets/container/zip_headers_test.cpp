/*
 * Patches fields of one local header in a well-formed workbook and checks which disagreements with
 * the central directory are accepted and which refuse the file. Each case goes three ways, through
 * CheckLocalHeaders on the bytes, OpenBook on a file and ZipPackage::Open on memory, and the three
 * must agree. A separate test covers a missing central directory and one that cannot fit in the
 * file.
 */
#include "sheets/container/zip_headers.h"

#include <gtest/gtest.h>

#include <functional>

#include "sheets/book.h"
#include "sheets/container/zip_package.h"
#include "support/book_opening.h"
#include "support/temp_folder.h"
#include "support/workbook_files.h"

namespace kestrin::sheets {
namespace {

using testing::OpenBook;
using testing::TempFolder;

// Has to be the name MinimalXlsx gives the sheet, since the header is searched by it and the
// expected reasons quote it.
const char* kSheetPart = "xl/worksheets/sheet1.xml";

// The offset of the local header of `part` in the zip's bytes.
std::size_t LocalHeaderOf(const std::string& zip, const std::string& part) {
  // The signature may also turn up by chance in packed data, so a match counts only if the part's
  // name follows the header's 30 fixed bytes.
  for (std::size_t at = zip.find("PK\3\4"); at != std::string::npos;
       at = zip.find("PK\3\4", at + 4)) {
    if (zip.compare(at + 30, part.size(), part) == 0) return at;
  }
  // Marks the test as failed but lets it go on, so an offset still has to be returned.
  ADD_FAILURE() << "no local header for " << part;
  return 0;
}

// Writes the low byte first, as zip does: 0x1234 becomes 34 12. The length stays the same, so the
// offsets in the central directory remain right.
void Poke16(std::string& zip, std::size_t at, std::uint16_t value) {
  zip[at] = static_cast<char>(value & 0xFF);
  zip[at + 1] = static_cast<char>(value >> 8);
}

struct HeaderCase {
  const char* what;
  std::function<void(std::string& zip, std::size_t local)> change;
  const char* reason;  // null when the workbook reads
};

// GoogleTest finds this by argument-dependent lookup and prints the case's label in place of the
// raw bytes of the struct.
void PrintTo(const HeaderCase& c, std::ostream* out) { *out << c.what; }

class ZipHeadersTest : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(ZipHeadersTest, central_directory_is_trusted_where_the_data_does_not_change) {
  TempFolder folder;
  testing::WriteZip(folder / "plain.xlsx",
                    testing::MinimalXlsx("<sheetData><row><c t=\"inlineStr\"><is><t>h</t></is></c>"
                                         "</row><row><c><v>42</v></c></row></sheetData>"));
  std::string zip = testing::ReadBytes(folder / "plain.xlsx");
  // The change is made after the zip is written, so the central directory still describes the part
  // as it was.
  GetParam().change(zip, LocalHeaderOf(zip, kSheetPart));
  testing::WriteBytes(folder / "w.xlsx", zip);

  const auto reason = CheckLocalHeaders(zip);
  auto opened = OpenBook(folder / "w.xlsx");
  if (GetParam().reason == nullptr) {
    // The streamed text is evaluated only if the expectation fails, which is when there is a
    // reason to print.
    EXPECT_FALSE(reason) << *reason;
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<Book>>(opened))
        << Sentence(std::get<Failure>(opened));
    // Reading 42 shows that the sheet's data was really unpacked, beyond the headers being
    // accepted.
    EXPECT_EQ(std::get<std::unique_ptr<Book>>(opened)->GetSheet(0)->ReadNumber(1, 0), 42);
  } else {
    ASSERT_TRUE(reason);
    EXPECT_EQ(*reason, GetParam().reason);
    ASSERT_TRUE(std::holds_alternative<Failure>(opened));
    EXPECT_EQ(Sentence(std::get<Failure>(opened)),
              std::string("the workbook is damaged (") + GetParam().reason + ")");
  }

  // A decrypted package, held in memory, is judged the same way.
  auto in_memory = ZipPackage::Open(zip, LoadOptions{});
  if (GetParam().reason == nullptr) {
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<ZipPackage>>(in_memory))
        << Sentence(std::get<Failure>(in_memory));
    EXPECT_TRUE(std::get<std::unique_ptr<ZipPackage>>(in_memory)->Has(kSheetPart));
  } else {
    ASSERT_TRUE(std::holds_alternative<Failure>(in_memory));
    EXPECT_EQ(Sentence(std::get<Failure>(in_memory)),
              std::string("the workbook is damaged (") + GetParam().reason + ")");
  }
}

INSTANTIATE_TEST_SUITE_P(
    zip_headers, ZipHeadersTest,
    ::testing::Values(
        HeaderCase{"version needed", [](std::string& z, std::size_t l) { Poke16(z, l + 4, 45); },
                   nullptr},
        HeaderCase{"time and date",
                   [](std::string& z, std::size_t l) {
                     Poke16(z, l + 10, 0x1234);
                     Poke16(z, l + 12, 0x5678);
                   },
                   nullptr},
        HeaderCase{"sizes left for after the data",
                   [](std::string& z, std::size_t l) {
                     // Bit 3 of the flags at offset 6 says that the checksum and sizes follow the
                     // data. The loop then clears bytes 14 to 21, the checksum and the compressed
                     // size, which would be refused without that flag.
                     Poke16(z, l + 6, 1u << 3);
                     for (std::size_t at = 14; at < 22; at += 2) Poke16(z, l + at, 0);
                   },
                   nullptr},
        HeaderCase{
            "compressed size", [](std::string& z, std::size_t l) { Poke16(z, l + 18, 7); },
            "the local header of \"xl/worksheets/sheet1.xml\" disagrees on its size or checksum"},
        HeaderCase{
            "checksum", [](std::string& z, std::size_t l) { Poke16(z, l + 14, 7); },
            "the local header of \"xl/worksheets/sheet1.xml\" disagrees on its size or checksum"},
        HeaderCase{"method", [](std::string& z, std::size_t l) { Poke16(z, l + 8, 0); },
                   "the local header of \"xl/worksheets/sheet1.xml\" disagrees on how it is "
                   "stored"},
        HeaderCase{"name", [](std::string& z, std::size_t l) { z[l + 30] = 'X'; },
                   "the local header of \"xl/worksheets/sheet1.xml\" names another part"}));

TEST(zip_headers, a_central_directory_that_cannot_be_is_refused) {
  TempFolder folder;
  testing::WriteBytes(folder / "w.xlsx", "PK\3\4 and nothing more");
  EXPECT_EQ(CheckLocalHeaders(testing::ReadBytes(folder / "w.xlsx")), "no central directory");
  // An end record claiming a directory of 3 GB in a file of 22 bytes is
  // refused before anything that size is set aside (found by fuzzing).
  const std::string end_record("PK\5\6\0\0\0\0\1\0\1\0\0\0\0\xC5\0\0\0\0\0\0", 22);
  // The directory's size is stored as 00 00 00 C5, little-endian for 0xC5000000 or 3,305,111,552
  // bytes. The length 22 is passed to the string because its zero bytes would otherwise end it
  // early.
  testing::WriteBytes(folder / "w.xlsx", end_record);
  EXPECT_EQ(CheckLocalHeaders(testing::ReadBytes(folder / "w.xlsx")),
            "the central directory lies outside the file");
}

}  // namespace
}  // namespace kestrin::sheets
