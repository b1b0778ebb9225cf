// kestrin-cli reads workbooks and writes the results workbook through modules
// it loads on first use; these tests run it from the build tree, where the
// modules lie as they do once installed, and as a copy without them (the
// conversions of convert_command_test.cpp load the writer module as well).
#include <gtest/gtest.h>

#include <filesystem>

#include "cli_run.h"

namespace kestrin {
namespace {

using testing::CliRun;
using testing::Exists;
using testing::FixturePath;
using testing::ReadBytes;
using testing::RunCli;
using testing::RunProgram;
using testing::TempFolder;
using testing::WriteBytes;

TEST(workbook_modules, the_built_program_prepares_xlsx_and_ods_lists) {
  for (const char* name : {"payees.xlsx", "payees.ods"}) {
    TempFolder folder, scratch;
    const std::string fixture = std::string("sheets/libreoffice") + (name + 6);
    WriteBytes(folder / name, ReadBytes(FixturePath(fixture)));
    const CliRun run = RunCli(scratch, "--quiet prepare '" + folder / name + "'");
    EXPECT_EQ(run.status, 0) << name << run.err;
    EXPECT_EQ(run.err, "") << name;
    EXPECT_EQ(ReadBytes(folder / "Ready for TIN Match.txt"),
              ReadBytes(FixturePath("prepare/sheets.expected-upload.txt")))
        << name;
  }
}

// kestrin-cli copied to <root>/bin, with its modules' folder beside it as the
// test makes it.
class RelocatedProgram {
 public:
  RelocatedProgram() {
    std::filesystem::create_directories(root_ / "bin");
    std::filesystem::copy_file(KESTRIN_CLI, program());
    std::filesystem::create_directories(ModuleFolder());
  }
  std::string program() const { return root_ / "bin/kestrin-cli"; }
  std::string ModuleFolder() const {
    return std::filesystem::path(root_ / "bin/" KESTRIN_MODULE_FOLDER_FROM_PROGRAM)
        .lexically_normal();
  }
  std::string ZipReader() const { return ModuleFolder() + "/libkestrin_zip_reader.so"; }
  std::string XlsxWriter() const { return ModuleFolder() + "/libkestrin_xlsx_writer.so"; }

 private:
  TempFolder root_;
};

struct BrokenModule {
  const char* name;
  const char* zip_reader_bytes;    // written as the zip reader's module unless empty
  bool xlsx_writer_as_zip_reader;  // the other module under the zip reader's name
  const char* reason;
};

class BrokenModules : public ::testing::TestWithParam<BrokenModule> {};

// Without its module, a workbook cannot be read and no results converted: the
// run fails naming the module and why, writes nothing and leaves no
// temporary; what needs no module still works.
TEST_P(BrokenModules, fail_the_runs_that_need_them_only) {
  const BrokenModule& c = GetParam();
  RelocatedProgram relocated;
  if (c.xlsx_writer_as_zip_reader) {
    std::filesystem::copy_file(KESTRIN_XLSX_WRITER_MODULE, relocated.ZipReader());
  } else if (*c.zip_reader_bytes != '\0') {
    WriteBytes(relocated.ZipReader(), c.zip_reader_bytes);
  }
  TempFolder folder, scratch;

  WriteBytes(folder / "payees.xlsx", ReadBytes(FixturePath("sheets/libreoffice.xlsx")));
  CliRun run = RunProgram(relocated.program(), scratch, "prepare '" + folder / "payees.xlsx" + "'");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "kestrin-cli: cannot read \"" + folder / "payees.xlsx" + "\": cannot load \"" +
                         relocated.ZipReader() + "\": " + c.reason + "\n");
  EXPECT_EQ(folder.Entries(), std::vector<std::string>{"payees.xlsx"});

  WriteBytes(folder / "results.txt", "1;101010101;ACME;0\r\n");
  run = RunProgram(relocated.program(), scratch, "convert '" + folder / "results.txt" + "'");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "kestrin-cli: cannot write \"" + folder / "Tin Match Results.xlsx" +
                         "\": cannot load \"" + relocated.XlsxWriter() +
                         "\": cannot open shared object file: No such file or directory\n");
  EXPECT_EQ(folder.Entries(), (std::vector<std::string>{"payees.xlsx", "results.txt"}));

  EXPECT_EQ(RunProgram(relocated.program(), scratch, "--version").status, 0);
  WriteBytes(folder / "payees.txt", "1;101010101;ACME;\n");
  run = RunProgram(relocated.program(), scratch, "--quiet prepare '" + folder / "payees.txt" + "'");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadBytes(folder / "Ready for TIN Match.txt"), "1;101010101;ACME;\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    workbook_modules, BrokenModules,
    ::testing::Values(BrokenModule{"missing", "", false,
                                   "cannot open shared object file: No such file or directory"},
                      BrokenModule{"not_a_module", "not a module", false, "file too short"},
                      BrokenModule{"another_module", "", true,
                                   "undefined symbol: kestrin_zip_reader_module"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(workbook_modules, a_relocated_program_with_its_modules_reads_and_writes_workbooks) {
  RelocatedProgram relocated;
  std::filesystem::copy_file(KESTRIN_ZIP_READER_MODULE, relocated.ZipReader());
  std::filesystem::copy_file(KESTRIN_XLSX_WRITER_MODULE, relocated.XlsxWriter());
  TempFolder folder, scratch;
  WriteBytes(folder / "payees.ods", ReadBytes(FixturePath("sheets/libreoffice.ods")));
  CliRun run =
      RunProgram(relocated.program(), scratch, "--quiet prepare '" + folder / "payees.ods" + "'");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadBytes(folder / "Ready for TIN Match.txt"),
            ReadBytes(FixturePath("prepare/sheets.expected-upload.txt")));
  WriteBytes(folder / "results.txt", "1;101010101;ACME;0\r\n");
  run =
      RunProgram(relocated.program(), scratch, "--quiet convert '" + folder / "results.txt" + "'");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(Exists(folder / "Tin Match Results.xlsx"));
}

}  // namespace
}  // namespace kestrin
