/*
 * Writes password files into a temporary folder, reads them with ReadPasswordFile and checks both
 * outcomes of the variant it returns: a Password holding the first line without its line end, or a
 * Failure whose Sentence quotes the path and gives the reason. A table of file contents drives the
 * parameterised test. The missing file and the pipe need another set-up, so they have tests of
 * their own.
 */
#include "common/secrets/password_file.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "support/error_texts.h"
#include "support/temp_folder.h"

namespace kestrin {
namespace {

using testing::TempFolder;
using testing::WriteBytes;

struct PasswordFileCase {
  const char* what;
  std::string content;
  std::string password;  // empty: refused
  std::string reason;
};

void PrintTo(const PasswordFileCase& c, std::ostream* out) { *out << c.what; }

class PasswordFileTest : public ::testing::TestWithParam<PasswordFileCase> {};

TEST_P(PasswordFileTest, gives_the_first_line_or_says_why_not) {
  TempFolder folder;
  const std::string path = folder / "password.txt";
  WriteBytes(path, GetParam().content);
  auto read = ReadPasswordFile(path);
  if (GetParam().password.empty()) {
    ASSERT_TRUE(std::holds_alternative<Failure>(read));
    EXPECT_EQ(Sentence(std::get<Failure>(read)),
              "cannot read the password file \"" + path + "\": " + GetParam().reason);
  } else {
    // The message is built only when the assertion fails. Evaluated on success, std::get<Failure>
    // would throw, as the variant then holds a Password.
    ASSERT_TRUE(std::holds_alternative<Password>(read)) << Sentence(std::get<Failure>(read));
    EXPECT_EQ(std::get<Password>(read).text(), GetParam().password);
  }
}

// Only the line end is cut off, "\r\n" as a whole, while spaces and bytes above ASCII stay. The
// last row has 1025 bytes before its line feed, one over the 1024 its reason names.
INSTANTIATE_TEST_SUITE_P(
    password_file, PasswordFileTest,
    ::testing::Values(
        PasswordFileCase{"a line", "s3cret\n", "s3cret", ""},
        PasswordFileCase{"a Windows line and more lines", "s3cret\r\nother\n", "s3cret", ""},
        PasswordFileCase{"no line end", "s3cret", "s3cret", ""},
        PasswordFileCase{"spaces kept", " s3 cret \n", " s3 cret ", ""},
        PasswordFileCase{"UTF-8 kept", "Caf\xC3\xA9\n", "Caf\xC3\xA9", ""},
        PasswordFileCase{"empty", "", "", "its first line, the password, is empty"},
        PasswordFileCase{"an empty first line", "\ns3cret\n", "",
                         "its first line, the password, is empty"},
        PasswordFileCase{"a line longer than any password", std::string(1025, 'x') + "\n", "",
                         "its first line is longer than 1024 bytes, which no password is"}));

TEST(password_file, a_missing_file_is_refused_naming_it) {
  TempFolder folder;
  auto read = ReadPasswordFile(folder / "missing");
  ASSERT_TRUE(std::holds_alternative<Failure>(read));
  EXPECT_EQ(Sentence(std::get<Failure>(read)), "cannot read the password file \"" +
                                                   folder / "missing" +
                                                   "\": " + std::string(testing::kNoSuchFile));
}

// As `--password-file <(pass show payroll)` gives it: a pipe, read no
// further than its first line.
TEST(password_file, a_pipe_is_read_up_to_its_first_line) {
  TempFolder folder;
  const std::string path = testing::MakeFifo(folder / "fifo");
  if (path.empty()) GTEST_SKIP() << "Windows has no FIFOs among its files";
  // Opening a FIFO blocks until its other end is opened too, so the writer needs its own thread.
  // It is joined before the assertions because a failing ASSERT_TRUE returns, and destroying a
  // thread still joinable ends the process.
  std::thread writer([&] { WriteBytes(path, "s3cret\nnever read\n"); });
  auto read = ReadPasswordFile(path);
  writer.join();
  ASSERT_TRUE(std::holds_alternative<Password>(read));
  EXPECT_EQ(std::get<Password>(read).text(), "s3cret");
}

}  // namespace
}  // namespace kestrin
