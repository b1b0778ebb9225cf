/*
 * Checks how a module is located and loaded while the program runs. ModulePathFor and ModulePath
 * work out where the file lies, and LoadModuleTable opens it, looks up the entry by name and
 * compares the interface version before it hands out an untyped table pointer. A real module built
 * for the tests serves the successful load and two of the failures; the others use a missing or
 * malformed file.
 */
#include "common/runtime_module.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <variant>

#include "support/temp_folder.h"

namespace kestrin {
namespace {

using testing::TempFolder;
using testing::WriteBytes;

// The expected path is normalized as text, so a ".." in the configured folder is folded without
// /opt/kestrin having to exist.
TEST(runtime_module, is_looked_for_in_the_same_place_relative_to_the_program) {
  const std::string expected_folder = KESTRIN_MODULE_FOLDER_FROM_PROGRAM;
  EXPECT_EQ(
      ModulePathFor("/opt/kestrin/bin/kestrin-cli", "libx.so"),
      std::filesystem::path("/opt/kestrin/bin/" + expected_folder + "/libx.so").lexically_normal());
  EXPECT_EQ(ModulePath(KESTRIN_TEST_MODULE_FILE), KESTRIN_TEST_MODULE);
}

TEST(runtime_module, gives_the_table_for_its_interface) {
  auto loaded = LoadModuleTable(KESTRIN_TEST_MODULE, "kestrin_test_module", 7);
  // The streamed message is evaluated only when the assertion fails; otherwise std::get<Failure>
  // would throw on a successful load.
  ASSERT_TRUE(std::holds_alternative<const void*>(loaded)) << std::get<Failure>(loaded).message;
  EXPECT_EQ(*static_cast<const int*>(std::get<const void*>(loaded)), 42);
}

struct Unloadable {
  // Becomes the suffix of the test's name, so it may hold only letters, digits and underscores.
  const char* name;
  bool made_here;            // a file written here rather than the test module
  std::string module_bytes;  // of the file written here; empty: no file at all
  const char* entry;
  int interface_version;
  std::string reason;
};

class UnloadableModule : public ::testing::TestWithParam<Unloadable> {};

// Each failure names the module and says why, in the loader's words.
TEST_P(UnloadableModule, fails_naming_the_module_and_the_reason) {
  const Unloadable& c = GetParam();
  TempFolder folder;
  std::string path = KESTRIN_TEST_MODULE;
  if (c.made_here) {
    path = folder / "libkestrin_test.so";
    if (!c.module_bytes.empty()) WriteBytes(path, c.module_bytes);
  }
  auto loaded = LoadModuleTable(path, c.entry, c.interface_version);
  ASSERT_TRUE(std::holds_alternative<Failure>(loaded));
  EXPECT_EQ(std::get<Failure>(loaded).message, "cannot load \"" + path + "\": " + c.reason);
}

// The first four reasons are worded by glibc's loader. "not a module" has 12 bytes, fewer than an
// ELF header, while 4096 bytes of "x" are long enough to be rejected for their content. The last
// case asks the module that accepts version 7 for version 8.
INSTANTIATE_TEST_SUITE_P(
    runtime_module, UnloadableModule,
    ::testing::Values(Unloadable{"missing", true, "", "kestrin_test_module", 7,
                                 "cannot open shared object file: No such file or directory"},
                      Unloadable{"short", true, "not a module", "kestrin_test_module", 7,
                                 "file too short"},
                      Unloadable{"not_elf", true, std::string(4096, 'x'), "kestrin_test_module", 7,
                                 "invalid ELF header"},
                      Unloadable{"no_entry", false, "", "kestrin_other_module", 7,
                                 "undefined symbol: kestrin_other_module"},
                      Unloadable{"other_version", false, "", "kestrin_test_module", 8,
                                 "the module belongs to another version of kestrin"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace kestrin
