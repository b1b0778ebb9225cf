/*
 * Checks that encrypted workbooks of each supported kind read the same as their unencrypted twins,
 * and how the password is asked for on the way. Cells are turned into lines of text so that two
 * readings can be compared as lists. The parameterised tests run every fixture three times: with
 * the right password, with a wrong one first, and with none. The remaining tests cover Excel's
 * default password, an .xlsx under an .xls name, and the conversion of passwords to UTF-16.
 */
#include "sheets/crypto/workbook_password.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/secrets/password_prompt.h"
#include "sheets/file_content.h"
#include "support/book_opening.h"
#include "support/scripted_passwords.h"
#include "support/temp_folder.h"

namespace kestrin::sheets {
namespace {

using testing::FixturePath;
using testing::IdentifyFile;
using testing::OpenLoaded;
using testing::ReadBytes;
using testing::RefusalOf;
using testing::ScriptedPasswords;
using testing::TempFolder;
using testing::WriteBytes;

// The first sheet's first columns, cell by cell, to compare two readings.
std::vector<std::string> Cells(const Book& book) {
  // Each line carries its row and column, so a cell that moved makes a difference even though
  // empty cells are skipped.
  std::vector<std::string> cells;
  const Sheet* sheet = book.GetSheet(0);
  if (sheet == nullptr) return cells;
  for (std::uint32_t row = 0; row < sheet->EndRow(); ++row) {
    for (std::uint32_t column = 0; column < 4; ++column) {
      std::string cell = std::to_string(row) + "," + std::to_string(column) + ": ";
      switch (sheet->KindOf(row, column)) {
        case CellKind::kNumber:
          // std::to_string writes six decimals, hence "303030303.000000" in kBiff5Cells. The "
          // date" suffix tells a date from a plain number of the same value.
          cell += std::to_string(sheet->ReadNumber(row, column)) +
                  (sheet->IsDate(row, column) ? " date" : "");
          break;
        case CellKind::kText:
          cell += "\"" + std::string(sheet->ReadText(row, column)) + "\"";
          break;
        case CellKind::kEmpty:
          // Goes on to the next column, past the push_back below.
          continue;
        default:
          cell += "other";
          break;
      }
      cells.push_back(cell);
    }
  }
  return cells;
}

// A workbook that does not open gives one line, "(not read)", which no cell's line can equal, so
// it differs from a workbook without cells.
std::vector<std::string> CellsOf(const std::string& path, const LoadOptions& options = {}) {
  auto book = OpenLoaded(path, options);
  return book ? Cells(*book) : std::vector<std::string>{"(not read)"};
}

// Each kind of encryption, made by LibreOffice or by the fixtures' own
// encrypter (tests/fixtures/sheets/office_encryption.py, checked there by
// LibreOffice), over a workbook that is also kept unencrypted.
struct EncryptedCase {
  const char* fixture;
  const char* plain;  // the same workbook unencrypted; null: kBiff5Cells
  // Given as UTF-8 bytes, whichever encoding the format hashes.
  const char* password;
};

// Makes GoogleTest show the fixture's name instead of the struct's bytes.
void PrintTo(const EncryptedCase& c, std::ostream* out) { *out << c.fixture; }

// Written out by hand in the order and form of Cells: row by row, with columns 2 and 3 empty and
// so absent.
const std::vector<std::string> kBiff5Cells = {
    "0,0: \"TIN\"",          "0,1: \"Name\"",   "1,0: \"12-3456789\"",  "1,1: \"Ein Company\"",
    "2,0: 303030303.000000", "2,1: \"Number\"", "3,0: \"123-45-6789\"", "3,1: \"Jane Roe\""};

class EncryptedWorkbookTest : public ::testing::TestWithParam<EncryptedCase> {
 protected:
  // The fixture copied under a name of the test's own.
  std::string Copy() {
    const std::string name = GetParam().fixture;
    // Only the extension is kept: "encrypted-xor-biff5.xls" becomes "payees.xls".
    std::string path = folder_ / ("payees" + name.substr(name.rfind('.')));
    WriteBytes(path, ReadBytes(FixturePath(std::string("sheets/") + name)));
    return path;
  }
  // Opens the plain twin with default options, so this reading has no password prompt.
  std::vector<std::string> Expected() {
    if (GetParam().plain == nullptr) return kBiff5Cells;
    return CellsOf(FixturePath(std::string("sheets/") + GetParam().plain));
  }
  // GoogleTest builds a new fixture object for each test, so no two tests share a folder.
  TempFolder folder_;
};

TEST_P(EncryptedWorkbookTest, reads_as_its_plain_twin_with_the_password) {
  const std::string path = Copy();
  ScriptedPasswords passwords({GetParam().password});
  LoadOptions options;
  options.passwords = &passwords;
  EXPECT_EQ(CellsOf(path, options), Expected());
  // Exactly one question: the right password is accepted at once and not asked for a second time.
  ASSERT_EQ(passwords.questions.size(), 1u);
  EXPECT_EQ(passwords.questions[0].path, path);
  EXPECT_FALSE(passwords.questions[0].wrong_before);
}

TEST_P(EncryptedWorkbookTest, a_wrong_password_is_asked_again) {
  const std::string path = Copy();
  ScriptedPasswords passwords({"wrong", GetParam().password});
  LoadOptions options;
  options.passwords = &passwords;
  EXPECT_EQ(CellsOf(path, options), Expected());
  ASSERT_EQ(passwords.questions.size(), 2u);
  // The second question must say that the first answer failed.
  EXPECT_TRUE(passwords.questions[1].wrong_before);
}

TEST_P(EncryptedWorkbookTest, is_refused_when_no_password_is_given) {
  const std::string path = Copy();
  // A prompt with no answers, unlike a null `passwords`: the two lead to different sentences
  // below.
  ScriptedPasswords cancels;
  LoadOptions options;
  options.passwords = &cancels;
  EXPECT_EQ(RefusalOf(path, options), kNoPasswordGiven);
  // Without anyone to ask, as the fuzz targets and older callers read.
  EXPECT_EQ(RefusalOf(path), "the workbook is encrypted (password protected)");
}

// The accented password is "Café-ß" in UTF-8. Its é is the bytes C3 A9 there but E9 00 in
// UTF-16LE, so hashing the wrong form would fail for one of the two formats.
INSTANTIATE_TEST_SUITE_P(
    workbook_password, EncryptedWorkbookTest,
    ::testing::Values(
        EncryptedCase{"encrypted-agile.xlsx", "libreoffice.xlsx", "kestrin"},
        EncryptedCase{"encrypted-standard.xlsx", "libreoffice.xlsx", "kestrin"},
        // Office hashes the password as UTF-16, OpenDocument as UTF-8.
        EncryptedCase{"encrypted-accents.xlsx", "libreoffice.xlsx", "Caf\xC3\xA9-\xC3\x9F"},
        EncryptedCase{"encrypted.xls", "libreoffice.xls", "kestrin"},  // RC4, by LibreOffice
        EncryptedCase{"encrypted-cryptoapi.xls", "libreoffice.xls", "kestrin"},
        EncryptedCase{"encrypted-cryptoapi-40-bit.xls", "libreoffice.xls", "kestrin"},
        EncryptedCase{"encrypted-xor.xls", "libreoffice.xls", "kestrin"},
        EncryptedCase{"encrypted-xor-biff5.xls", nullptr, "kestrin"},
        EncryptedCase{"encrypted.ods", "libreoffice.ods", "kestrin"},  // AES, by LibreOffice
        EncryptedCase{"encrypted-blowfish.ods", "libreoffice.ods", "kestrin"},
        EncryptedCase{"encrypted-accents.ods", "libreoffice.ods", "Caf\xC3\xA9-\xC3\x9F"}));

TEST(workbook_password, excels_default_password_opens_without_asking) {
  for (const auto& [fixture, plain] :
       {std::pair{"sheets/default-password.xlsx", "sheets/libreoffice.xlsx"},
        std::pair{"sheets/default-password.xls", "sheets/libreoffice.xls"}}) {
    // The script is empty, so the cells can only be read if the default password is tried, and the
    // empty list of questions shows that this happens before anyone is asked.
    ScriptedPasswords passwords;
    LoadOptions options;
    options.passwords = &passwords;
    EXPECT_EQ(CellsOf(FixturePath(fixture), options), CellsOf(FixturePath(plain))) << fixture;
    EXPECT_TRUE(passwords.questions.empty()) << fixture;
  }
}

// Office keeps an encrypted .xlsx in a compound file, as an .xls is kept:
// whatever its name, it is decrypted as the .xlsx it is.
TEST(workbook_password, an_encrypted_xlsx_named_xls_is_read_as_an_xlsx) {
  TempFolder folder;
  WriteBytes(folder / "payees.xls", ReadBytes(FixturePath("sheets/encrypted-agile.xlsx")));
  auto content = IdentifyFile(folder / "payees.xls");
  ASSERT_TRUE(std::holds_alternative<FileContent>(content));
  // The kind comes from the content; going by the name would make it an .xls.
  EXPECT_EQ(std::get<FileContent>(content).kind, ContentKind::kXlsx);
  ScriptedPasswords passwords({"kestrin"});
  LoadOptions options;
  options.passwords = &passwords;
  EXPECT_EQ(CellsOf(folder / "payees.xls", options),
            CellsOf(FixturePath("sheets/libreoffice.xlsx")));
  EXPECT_EQ(passwords.questions.size(), 1u);
}

TEST(workbook_password, utf16_of_every_plane_and_of_bytes_that_are_not_utf8) {
  const auto utf16 = [](std::string_view text) {
    // Copies the bytes out while the temporary password still exists; a returned view would
    // dangle.
    return std::string(Utf16Le(Password(text)).view());
  };
  // The length is given because the text holds zero bytes, at which a plain literal would end.
  EXPECT_EQ(utf16("Ab"), std::string("A\0b\0", 4));
  EXPECT_EQ(utf16("\xC3\xA9"), std::string("\xE9\0", 2));
  EXPECT_EQ(utf16("\xE2\x82\xAC"), std::string("\xAC\x20", 2));
  // U+1F511 less 0x10000 is 0xF511. Its upper ten bits, 0x3D, give D83D and its lower ten, 0x111,
  // give DD11, each stored low byte first.
  EXPECT_EQ(utf16("\xF0\x9F\x94\x91"), std::string("\x3D\xD8\x11\xDD", 4));  // a surrogate pair
  // E9 alone would begin a three-byte UTF-8 sequence that never comes, so it is taken as U+00E9
  // and gives the same result as C3 A9 above.
  EXPECT_EQ(utf16("\xE9"), std::string("\xE9\0", 2));  // Latin-1, as typed in such a terminal
}

}  // namespace
}  // namespace kestrin::sheets
