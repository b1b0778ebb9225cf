#include "prepare/row_outcomes.h"

#include <gtest/gtest.h>

#include "common/input/file_digest.h"
#include "common/system/path_parts.h"
#include "prepare/preparation_run.h"
#include "report_lines.h"
#include "support/error_texts.h"
#include "support/recording_sink.h"
#include "support/scripted_passwords.h"
#include "support/temp_folder.h"

namespace kestrin {
namespace {

using testing::FixturePath;
using testing::LinesOf;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;
using Fate = PreparedList::Fate;
using Lines = std::vector<std::string>;

PreparationInput InputFor(const std::string& path) {
  PreparationInput input{path, {}, {}};
  SplitPath(path, &input.folder, &input.file_name);
  return input;
}

PreparedList PrepareOrFail(const std::string& path, const PreparationOptions& options = {}) {
  auto prepared = PrepareInMemory(InputFor(path), options);
  if (auto* failure = std::get_if<Failure>(&prepared)) {
    ADD_FAILURE() << Sentence(*failure);
    return {};
  }
  return std::move(std::get<PreparedList>(prepared));
}

// What the real run writes and what the rows say was sent agree row for row,
// whatever the passes do to names and account numbers: the rows sent, in list
// order, are the upload file's lines, and every other row is accounted for.
class SameAsTheRunTest : public ::testing::TestWithParam<const char*> {};

TEST_P(SameAsTheRunTest, the_rows_sent_are_the_upload_files_lines) {
  TempFolder folder;
  const std::string name = GetParam();
  const std::string list = folder / ("payees" + name.substr(name.rfind('.')));
  WriteBytes(list, ReadBytes(FixturePath(name)));
  const std::string before = ReadBytes(list);

  const PreparedList prepared = PrepareOrFail(list);
  EXPECT_EQ(folder.Entries().size(), 1u) << "nothing is written";

  testing::RecordingSink sink;
  const PreparationSummary run = RunPreparation(InputFor(list), sink);
  ASSERT_TRUE(run.ready) << ::testing::PrintToString(sink.errors);
  Lines sent;
  std::size_t removed = 0;
  for (std::size_t i = 0; i < prepared.size(); ++i) {
    if (prepared.fate(i) == Fate::kSent) {
      sent.push_back(std::string(prepared.type(i)) + ";" + std::string(prepared.sent_tin(i)) + ";" +
                     std::string(prepared.sent_name(i)) + ";" +
                     std::string(prepared.sent_account(i)));
    } else {
      ++removed;
    }
  }
  EXPECT_EQ(sent, LinesOf(ReadBytes(folder / "Ready for TIN Match.txt")));
  EXPECT_EQ(prepared.size(), run.rows_read);
  EXPECT_EQ(removed, run.rows_read - run.rows_written);
  EXPECT_EQ(prepared.path, list);
  EXPECT_EQ(prepared.sha256, Sha256Hex(before));
}

INSTANTIATE_TEST_SUITE_P(row_outcomes, SameAsTheRunTest,
                         ::testing::Values("prepare/mixed.txt", "prepare/payees.csv",
                                           "sheets/libreoffice.xlsx", "sheets/libreoffice.xls",
                                           "sheets/libreoffice.ods"));

// Each row keeps its own line, its texts as the list holds them, and why it
// was not sent: a pass's removal, or the TIN of a row kept. A repeat of a
// row that a later pass removes points at that row all the same.
TEST(row_outcomes, each_row_keeps_its_line_its_listed_texts_and_why_it_was_not_sent) {
  TempFolder folder;
  WriteBytes(folder / "payees.txt",
             "1;101010101;ACME SUPPLY;ACCT 7\n"  // line 1: sent, account cleaned
             "2;12345;SHORT TIN;\n"              // 2: removed by the TIN quality pass
             "\n"                                // 3: blank, no row
             "1;101010101;ACME AGAIN;\n"         // 4: same TIN as line 1
             "4;202020202;BAD TYPE;\n"           // 5: removed by the TIN type pass
             "2;303030303;...;\n"                // 6: removed by the name pass
             "2;303030303;EMPTY AGAIN;\n"        // 7: same TIN as line 6, itself not sent
             "3;404040404;JANE ROE;\n");         // 8: sent as it is
  const PreparedList list = PrepareOrFail(folder / "payees.txt");
  ASSERT_EQ(list.size(), 7u);

  const std::vector<std::uint32_t> lines = {1, 2, 4, 5, 6, 7, 8};
  for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(list.line(i), lines[i]) << i;

  EXPECT_EQ(list.fate(0), Fate::kSent);
  EXPECT_EQ(list.name(0), "ACME SUPPLY");
  EXPECT_EQ(list.account(0), "ACCT 7");
  EXPECT_EQ(list.sent_account(0), "ACCT7");

  EXPECT_EQ(list.fate(1), Fate::kRemoved);
  EXPECT_EQ(list.reason(1),
            "removed by the TIN quality pass (1. TIN QUALITY. in Potential "
            "Errors.txt)");
  EXPECT_EQ(list.tin(1), "12345");

  EXPECT_EQ(list.fate(2), Fate::kSameTin);
  EXPECT_EQ(list.same_tin_row(2), 0u);
  EXPECT_EQ(list.name(2), "ACME AGAIN");

  EXPECT_EQ(list.fate(3), Fate::kRemoved);
  EXPECT_EQ(list.reason(3),
            "removed by the TIN type pass (3. TIN TYPE QUALITY. in Potential "
            "Errors.txt)");
  EXPECT_EQ(list.type(3), "4");

  EXPECT_EQ(list.fate(4), Fate::kRemoved);
  EXPECT_EQ(list.reason(4), "removed by the name pass (4. NAME QUALITY. in Potential Errors.txt)");
  EXPECT_EQ(list.fate(5), Fate::kSameTin);
  EXPECT_EQ(list.same_tin_row(5), 4u);

  EXPECT_EQ(list.fate(6), Fate::kSent);
  EXPECT_EQ(list.sent_name(6), "JANE ROE");
  EXPECT_EQ(list.sent_account(6), "");
}

TEST(row_outcomes, a_list_that_cannot_be_read_is_told_and_nothing_is_written) {
  TempFolder folder;
  WriteBytes(folder / "payees.pdf", "1;101010101;ACME;\n");
  WriteBytes(folder / "upload.txt", "no payee here\n");
  const struct {
    std::string path;
    std::string message;
  } cases[] = {
      {folder / "missing.txt",
       "cannot read \"" + folder / "missing.txt" + "\": " + kestrin::testing::kNoSuchFile},
      {folder / "payees.pdf",
       "\"" + folder / "payees.pdf" + "\" is neither a txt, csv, xls, xlsx or ods file."},
      {folder / "upload.txt",
       "cannot prepare \"" + folder / "upload.txt" + "\": no line has the form TYPE;TIN;NAME;"},
      {"", "Select a file first"},
  };
  for (const auto& c : cases) {
    auto prepared = PrepareInMemory(InputFor(c.path));
    ASSERT_TRUE(std::holds_alternative<Failure>(prepared)) << c.path;
    EXPECT_EQ(Sentence(std::get<Failure>(prepared)), c.message);
  }
  EXPECT_EQ(folder.Entries(), (Lines{"payees.pdf", "upload.txt"}));
}

// A password-protected workbook is asked for its password as a run asks.
TEST(row_outcomes, a_protected_workbook_is_read_with_its_password) {
  TempFolder folder;
  WriteBytes(folder / "payees.xlsx", ReadBytes(FixturePath("sheets/encrypted-agile.xlsx")));
  testing::ScriptedPasswords passwords({"kestrin"});
  PreparationOptions options;
  options.passwords = &passwords;
  const PreparedList list = PrepareOrFail(folder / "payees.xlsx", options);
  EXPECT_GT(list.size(), 0u);
  EXPECT_EQ(passwords.questions.size(), 1u);
}

}  // namespace
}  // namespace kestrin
