/*
 * Runs the built kestrin-cli as a separate process on password-protected workbooks and checks its
 * exit status, what it prints and which files it leaves. ProtectedList puts a fixture into a fresh
 * folder, and the program then gets the password from a file, from a pseudo-terminal or from
 * nowhere. Captured output goes to a second folder, scratch, so that listing the first shows just
 * the list, the password file and what the program wrote. The terminal tests wait for the prompt
 * before typing, because the state of the echo means something only once the program is asking.
 */
#include <gtest/gtest.h>

#include "cli_run.h"
#ifndef _WIN32
#include "terminal_session.h"
#endif

namespace kestrin {
namespace {

using testing::CliRun;
using testing::Exists;
using testing::FixturePath;
using testing::ParseJsonLines;
using testing::Quoted;
using testing::ReadBytes;
using testing::RunCli;
using testing::RunProgram;
using testing::TempFolder;
using testing::WriteBytes;

// The password of encrypted-accents.xlsx: text no output holds by chance.
const std::string kPassword = "Caf\xC3\xA9-\xC3\x9F";

// kestrin-cli with no terminal at all, as from cron or a CI job. On Windows
// the tests themselves run without a console (their output goes to pipes),
// and so does the program they start.
CliRun RunWithoutTerminal(const TempFolder& scratch, const std::string& arguments) {
#ifdef _WIN32
  return RunCli(scratch, arguments);
#else
  // setsid puts the program in a new session, which has no controlling terminal, so it finds none
  // even when the tests are started from one. With -w setsid waits for the program and passes on
  // its exit status, which the tests compare.
  return RunProgram("/usr/bin/setsid", scratch, "-w '" KESTRIN_CLI "' " + arguments);
#endif
}

// Copies the fixture under the fixed name payees.xlsx, whichever fixture it is, and returns the
// copy's path. ExpectNoFileHolds and the folder listings below count on that name.
std::string ProtectedList(const TempFolder& folder,
                          const char* fixture = "encrypted-accents.xlsx") {
  WriteBytes(folder / "payees.xlsx", ReadBytes(FixturePath(std::string("sheets/") + fixture)));
  return folder / "payees.xlsx";
}

// Every file in the folder but the list itself.
void ExpectNoFileHolds(const TempFolder& folder, const std::string& text) {
  for (const std::string& name : folder.Entries()) {
    // password.txt has to hold the password, so searching it would fail the check for no reason.
    if (name == "payees.xlsx" || name == "password.txt") continue;
    EXPECT_EQ(ReadBytes(folder / name).find(text), std::string::npos) << name;
  }
}

TEST(command_passwords, a_password_file_opens_the_list_and_no_output_holds_it) {
  TempFolder folder, scratch;
  const std::string list = ProtectedList(folder);
  // The line ends in CR LF, as Windows editors save it. The workbook opens only if neither byte is
  // taken as part of the password.
  WriteBytes(folder / "password.txt", kPassword + "\r\n");
  // The second round finds the outputs of the first in the folder, so it replaces them as well.
  // The space after --json keeps it apart from the command name.
  for (const char* format : {"", "--json "}) {
    const CliRun run =
        RunWithoutTerminal(scratch, std::string(format) + "prepare --password-file '" +
                                        folder / "password.txt" + "' '" + list + "'");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out.find(kPassword), std::string::npos) << run.out;
    ExpectNoFileHolds(folder, kPassword);
  }
  // The plain and the protected workbook must give the same upload, byte for byte. What is
  // compared here is the output of the last round, the one with --json.
  EXPECT_EQ(ReadBytes(folder / "Ready for TIN Match.txt"),
            ReadBytes(FixturePath("prepare/sheets.expected-upload.txt")));
}

TEST(command_passwords, a_wrong_password_in_the_file_writes_nothing) {
  // ParseJsonLines needs Python to read the JSON.
  SKIP_WITHOUT_PYTHON();
  TempFolder folder, scratch;
  const std::string list = ProtectedList(folder);
  WriteBytes(folder / "password.txt", "not it\n");
  // An upload from an earlier run, to show that a failed run neither replaces nor deletes it.
  WriteBytes(folder / "Ready for TIN Match.txt", "old upload");
  // The option and its file are joined by an equals sign here; the other tests give the file as a
  // word of its own.
  const CliRun run = RunWithoutTerminal(
      scratch, "--json prepare --password-file='" + folder / "password.txt" + "' '" + list + "'");
  EXPECT_EQ(run.status, 1);
  const std::string error =
      "cannot read \"" + list + "\": the password in \"" + folder / "password.txt" + "\" is wrong";
  // With --json the message still goes to stderr in plain words, besides the failed object on
  // stdout.
  EXPECT_EQ(run.err, "kestrin-cli: " + error + "\n");
  auto json = ParseJsonLines(scratch, run.out);
  EXPECT_EQ(json["0.status"], Quoted("failed"));
  // The listing is in byte order, capitals before small letters. There is no report in it: a wrong
  // password leaves no half of the output pair behind.
  EXPECT_EQ(folder.Entries(),
            (std::vector<std::string>{"Ready for TIN Match.txt", "password.txt", "payees.xlsx"}));
  EXPECT_EQ(ReadBytes(folder / "Ready for TIN Match.txt"), "old upload");
}

TEST(command_passwords, without_a_terminal_or_a_file_it_says_how_to_give_one) {
#ifdef _WIN32
  GTEST_SKIP() << "Wine gives every console program a console to ask on, even without a "
                  "terminal";
#endif
  TempFolder folder, scratch;
  const std::string list = ProtectedList(folder);
  const CliRun run = RunWithoutTerminal(scratch, "prepare '" + list + "'");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "kestrin-cli: cannot read \"" + list +
                         "\": the workbook is password protected and there is no terminal to ask "
                         "for it on: give the password in a file with --password-file FILE\n");
  // The run gave up before it created any output.
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"payees.xlsx"});
}

// Excel opens a workbook encrypted with its built-in default password without asking. Having no
// terminal here matters: a program that wanted to ask would have to fail, so status 0 shows that
// it opened the list by itself.
TEST(command_passwords, excels_default_password_needs_neither) {
  TempFolder folder, scratch;
  const std::string list = ProtectedList(folder, "default-password.xlsx");
  const CliRun run = RunWithoutTerminal(scratch, "prepare '" + list + "'");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(Exists(folder / "Ready for TIN Match.txt"));
}

TEST(command_passwords, a_password_file_that_gives_none_is_a_usage_error) {
  TempFolder folder, scratch;
  const std::string list = ProtectedList(folder);
  WriteBytes(folder / "empty.txt", "");
  CliRun run =
      RunCli(scratch, "prepare --password-file '" + folder / "empty.txt" + "' '" + list + "'");
  // Status 2 stands for a command line that cannot be used, against 1 for a list that failed.
  EXPECT_EQ(run.status, 2);
  // Just the start is compared, so more text may follow the message.
  EXPECT_TRUE(run.err.starts_with("kestrin-cli: cannot read the password file \"" +
                                  folder / "empty.txt" +
                                  "\": its first line, the password, is empty\n"))
      << run.err;
  // The option is the last word, so there is nothing left for it to take as its file.
  run = RunCli(scratch, "prepare '" + list + "' --password-file");
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(run.err.starts_with("kestrin-cli: --password-file needs a file\n")) << run.err;
  EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"empty.txt", "payees.xlsx"}));
}

#ifdef _WIN32

// Stands in for the tests of the other branch, so that a run on Windows reports them as skipped
// instead of leaving them out silently.
TEST(command_passwords, the_terminal_cases_are_skipped_on_windows) {
  GTEST_SKIP() << "typed at through a pseudo-terminal (forkpty), which only Linux has";
}

#else

using testing::TerminalSession;

// On a terminal the password is asked without echo: what is typed is never
// shown, and so is in nothing the terminal shows.
TEST(command_passwords, the_terminal_is_asked_without_echo) {
  TempFolder folder;
  const std::string list = ProtectedList(folder);
  TerminalSession terminal(KESTRIN_CLI, {"prepare", list});
  // Typing has to wait for the prompt. Text sent while the echo is still on would be shown by the
  // terminal itself and fail the search for the password below.
  ASSERT_TRUE(terminal.ReadUntil("Password for \"" + list + "\": ")) << terminal.output();
  EXPECT_FALSE(terminal.EchoIsOn());
  terminal.Type(kPassword + "\n");
  EXPECT_EQ(terminal.Wait(), 0) << terminal.output();
  EXPECT_NE(terminal.output().find("File is ready."), std::string::npos) << terminal.output();
  EXPECT_EQ(terminal.output().find(kPassword), std::string::npos) << terminal.output();
  // The echo belongs to the terminal and outlasts the program, so a program that ended without
  // restoring it would leave the user typing blind.
  EXPECT_TRUE(terminal.EchoIsOn());
  ExpectNoFileHolds(folder, kPassword);
}

TEST(command_passwords, a_wrong_password_on_the_terminal_is_asked_again_three_times) {
  TempFolder folder;
  const std::string list = ProtectedList(folder);
  {
    TerminalSession terminal(KESTRIN_CLI, {"prepare", list});
    ASSERT_TRUE(terminal.ReadUntil("Password for"));
    terminal.Type("wrong\n");
    // The terminal turns each newline of the program into CR LF, hence the \r\n. The second prompt
    // must follow the message directly.
    ASSERT_TRUE(terminal.ReadUntil("The password is wrong; try again.\r\nPassword for"))
        << terminal.output();
    terminal.Type(kPassword + "\n");
    EXPECT_EQ(terminal.Wait(), 0) << terminal.output();
  }
  ::unlink((folder / "Ready for TIN Match.txt").c_str());
  ::unlink((folder / "Potential Errors.txt").c_str());
  // The outputs of the first session have just been deleted, so whatever the last check finds
  // besides the list was written by this one.
  TerminalSession terminal(KESTRIN_CLI, {"prepare", list});
  // Three wrong answers and no fourth: the program has to end by itself after the third, or Wait
  // would have nothing to wait for but another prompt.
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(terminal.ReadUntil("Password for")) << terminal.output();
    terminal.Type("wrong\n");
  }
  EXPECT_EQ(terminal.Wait(), 1);
  EXPECT_NE(terminal.output().find("kestrin-cli: cannot read \"" + list +
                                   "\": the password is wrong (3 tries)"),
            std::string::npos)
      << terminal.output();
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"payees.xlsx"});
}

TEST(command_passwords, ctrl_d_gives_no_password_and_ctrl_c_gives_the_echo_back) {
  TempFolder folder;
  const std::string list = ProtectedList(folder);
  {
    TerminalSession terminal(KESTRIN_CLI, {"prepare", list});
    ASSERT_TRUE(terminal.ReadUntil("Password for"));
    // Ctrl-D at the start of a line is end of input to the program. It must count as no password
    // given, not as a wrong one that is asked for again.
    terminal.Type("\x04");
    EXPECT_EQ(terminal.Wait(), 1);
    EXPECT_NE(terminal.output().find("the workbook is password protected and no password was "
                                     "given"),
              std::string::npos)
        << terminal.output();
  }
  TerminalSession terminal(KESTRIN_CLI, {"prepare", list});
  ASSERT_TRUE(terminal.ReadUntil("Password for"));
  // Without this the check after the interrupt would prove nothing, as the echo might have been on
  // all along.
  ASSERT_FALSE(terminal.EchoIsOn());
  // The terminal turns Ctrl-C into SIGINT for the program, here with a line half typed and the
  // read still waiting.
  terminal.Type("half typed\x03");
  // 128 plus the signal's number, 130 for SIGINT, is how shells report a program that a signal
  // ended.
  EXPECT_EQ(terminal.Wait(), 128 + SIGINT);
  EXPECT_TRUE(terminal.EchoIsOn());
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"payees.xlsx"});
}

#endif

}  // namespace
}  // namespace kestrin
