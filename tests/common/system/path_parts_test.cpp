/*
 * Pins down the path helpers. SplitPath makes a path full and cuts it into folder and name,
 * JoinPath and FolderPath turn such parts back into usable paths, and FolderOf, NameOf,
 * FoldComponents and GetFileExtension work on the text alone. A folder from SplitPath has no
 * separator at its end, so the root is "" on POSIX and "C:" on a Windows drive, and the joining
 * functions have to put the separator back. Tables of rows drive the splitting and folding tests,
 * with separate rows where Windows differs.
 */
#include "common/system/path_parts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/system/utf8_path.h"
#include "support/temp_folder.h"

namespace kestrin {
namespace {

// The folder is written as SplitPath gives it, without a separator at its end, unlike the folder
// in PartsCase.
struct SplitCase {
  const char* path;
  const char* folder;
  const char* name;
};

void PrintTo(const SplitCase& c, std::ostream* out) { *out << c.path; }

class SplitPathTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitPathTest, splits_the_full_form) {
  const SplitCase& c = GetParam();
  // The root rows expect empty strings, which an output never written would match by chance if it
  // started out empty.
  std::string folder = "untouched", name = "untouched";
  ASSERT_TRUE(SplitPath(c.path, &folder, &name));
  EXPECT_EQ(folder, c.folder);
  EXPECT_EQ(name, c.name);
}

#ifdef _WIN32
// Windows' own forms: drives, shares, "/" read as "\", and the trailing dots
// and spaces Windows drops from a name.
INSTANTIATE_TEST_SUITE_P(
    path_parts, SplitPathTest,
    ::testing::Values(SplitCase{"C:\\lists\\payees.txt", "C:\\lists", "payees.txt"},
                      SplitCase{"C:\\payees.txt", "C:", "payees.txt"},
                      SplitCase{"C:\\lists\\", "C:\\lists", ""}, SplitCase{"C:\\", "C:", ""},
                      SplitCase{"C:/lists/pr\u00fcfung.txt", "C:\\lists", "pr\u00fcfung.txt"},
                      SplitCase{"C:\\lists\\\\x\\..\\payees.txt", "C:\\lists", "payees.txt"},
                      SplitCase{"C:\\lists\\payees.txt. ", "C:\\lists", "payees.txt"},
                      SplitCase{"\\\\server\\share\\payees.txt", "\\\\server\\share",
                                "payees.txt"}));
#else
// In "//lists///x/../payees.txt" the empty parts are dropped and ".." takes away "x", which leaves
// "/lists" and "payees.txt". A ".." at the root has nothing to take away and is ignored. A slash
// at the end means an empty name, so "/lists/" is the folder itself.
INSTANTIATE_TEST_SUITE_P(
    path_parts, SplitPathTest,
    ::testing::Values(SplitCase{"/lists/payees.txt", "/lists", "payees.txt"},
                      SplitCase{"/payees.txt", "", "payees.txt"},
                      SplitCase{"/lists/", "/lists", ""}, SplitCase{"/", "", ""},
                      SplitCase{"/lists/a.b.txt", "/lists", "a.b.txt"},
                      SplitCase{"//lists///x/../payees.txt", "/lists", "payees.txt"},
                      SplitCase{"/lists/./2024/../payees.txt", "/lists", "payees.txt"},
                      SplitCase{"/../payees.txt", "", "payees.txt"}));
#endif

TEST(path_parts, relative_paths_resolve_against_the_working_folder) {
  testing::TempFolder folder;
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(PathFromUtf8(folder.path()));
  std::string dir, name;
  const bool split = SplitPath("payees.txt", &dir, &name);
  std::string empty_dir, empty_name;
  const bool split_empty = SplitPath("", &empty_dir, &empty_name);
  // The working folder belongs to the whole process, so both splits run while it is changed and it
  // is put back before the first ASSERT. A failing ASSERT returns at once and would leave later
  // tests in a temporary folder that is gone.
  std::filesystem::current_path(previous);

  ASSERT_TRUE(split);
  // The system reports the working folder with symbolic links resolved, while the temporary
  // folder's path may run through one, so the expected path is made canonical first.
  const std::string real = Utf8FromPath(std::filesystem::canonical(PathFromUtf8(folder.path())));
  EXPECT_EQ(dir, real);
  EXPECT_EQ(name, "payees.txt");
  // An empty path describes the working folder as if it were a file.
  ASSERT_TRUE(split_empty);
  EXPECT_EQ(JoinPath(empty_dir, empty_name), real);
}

TEST(path_parts, folders_join_and_open_as_the_system_names_them) {
#ifdef _WIN32
  EXPECT_EQ(JoinPath("C:\\lists", "payees.txt"), "C:\\lists\\payees.txt");
  EXPECT_EQ(JoinPath("C:", "payees.txt"), "C:\\payees.txt");
  EXPECT_EQ(FolderPath("C:"), "C:\\");
  EXPECT_EQ(FolderPath("C:\\lists"), "C:\\lists");
#else
  EXPECT_EQ(JoinPath("/lists", "payees.txt"), "/lists/payees.txt");
  EXPECT_EQ(JoinPath("", "payees.txt"), "/payees.txt");
  // The root's "" cannot be opened as a folder, so FolderPath gives "/" for it; other folders come
  // back as they are.
  EXPECT_EQ(FolderPath(""), "/");
  EXPECT_EQ(FolderPath("/lists"), "/lists");
#endif
}

TEST(path_parts, an_over_long_path_fails_and_leaves_outputs_alone) {
  std::string folder = "kept", name = "kept";
  // A slash and kMaxFullPath letters make a path one byte longer than that constant. It is
  // absolute already, so the length of the working folder plays no part.
  EXPECT_FALSE(SplitPath("/" + std::string(kMaxFullPath, 'a'), &folder, &name));
  EXPECT_EQ(folder, "kept");
  EXPECT_EQ(name, "kept");
  // Which the jobs tell as such.
  EXPECT_EQ(SplitPathFailure("/" + std::string(kMaxFullPath, 'a')),
            "the path is too long (over 32,767 bytes)");
#ifndef _WIN32
  // Paths far longer than any Windows program once took are split.
  const std::string deep = "/" + std::string(200, 'd') + "/" + std::string(3000, 'e') + "/l.txt";
  // The folder has 3,202 bytes and the whole path 3,208. Its part of 3,000 letters is longer than
  // the 255 bytes Linux file systems commonly allow a name, so a path must split even when no such
  // file could exist.
  EXPECT_TRUE(SplitPath(deep, &folder, &name));
  EXPECT_EQ(folder + "/" + name, deep);
#endif
}

struct PartsCase {
  const char* path;
  const char* folder;
  const char* name;
};

// The quotes make the row with the empty path visible in a failure message.
void PrintTo(const PartsCase& c, std::ostream* out) { *out << '"' << c.path << '"'; }

class FolderAndNameTest : public ::testing::TestWithParam<PartsCase> {};

// Textual, unlike SplitPath: nothing is expanded and the folder keeps its "/".
TEST_P(FolderAndNameTest, cut_at_the_last_separator) {
  const PartsCase& c = GetParam();
  EXPECT_EQ(FolderOf(c.path), c.folder);
  EXPECT_EQ(NameOf(c.path), c.name);
  // No separator is added between the two, because the folder keeps its own; cutting must lose no
  // byte of the path.
  EXPECT_EQ(FolderOf(c.path) + NameOf(c.path), c.path);
}

// Without a separator the folder is empty, and with one at the end the name is. The "." and ".."
// parts stay where they are.
INSTANTIATE_TEST_SUITE_P(path_parts, FolderAndNameTest,
                         ::testing::Values(PartsCase{"/lists/payees.txt", "/lists/", "payees.txt"},
                                           PartsCase{"payees.txt", "", "payees.txt"},
                                           PartsCase{"lists/", "lists/", ""},
                                           PartsCase{"/", "/", ""}, PartsCase{"", "", ""},
                                           PartsCase{"a/../b/./c.txt", "a/../b/./", "c.txt"}));

#ifdef _WIN32
// Windows reads both separators.
INSTANTIATE_TEST_SUITE_P(
    windows, FolderAndNameTest,
    ::testing::Values(PartsCase{"C:\\lists\\payees.txt", "C:\\lists\\", "payees.txt"},
                      PartsCase{"C:\\lists/payees.txt", "C:\\lists/", "payees.txt"}));
#endif

struct FoldCase {
  const char* path;
  std::vector<std::string> parts;
};

void PrintTo(const FoldCase& c, std::ostream* out) { *out << '"' << c.path << '"'; }

class FoldComponentsTest : public ::testing::TestWithParam<FoldCase> {};

TEST_P(FoldComponentsTest, drops_dots_and_empty_parts) {
  EXPECT_EQ(FoldComponents(GetParam().path), GetParam().parts);
}

// "a/./b/../c" keeps "a", skips ".", adds "b", drops it again at ".." and ends as "a", "c". A ".."
// with nothing before it is ignored, so "../../a" gives just "a". A leading slash leaves no trace
// in the result, so absolute and relative paths fold alike. Only exactly "." and ".." are special:
// "...", ".b" and "..c" are ordinary names.
INSTANTIATE_TEST_SUITE_P(path_parts, FoldComponentsTest,
                         ::testing::Values(FoldCase{"", {}}, FoldCase{"/", {}},
                                           FoldCase{"a", {"a"}}, FoldCase{"/a/b/", {"a", "b"}},
                                           FoldCase{"a//b///c", {"a", "b", "c"}},
                                           FoldCase{"a/./b/../c", {"a", "c"}},
                                           FoldCase{"../../a", {"a"}}, FoldCase{"a/b/../../..", {}},
                                           FoldCase{"a/.../b", {"a", "...", "b"}},
                                           FoldCase{"a/.b/..c", {"a", ".b", "..c"}}));

// Letters keep their case, so a caller comparing extensions has to allow for "TXT". A name without
// a dot comes back whole rather than empty, while "payees." gives "" because nothing follows its
// dot.
TEST(path_parts, extension_is_after_the_last_dot) {
  EXPECT_EQ(GetFileExtension("payees.txt"), "txt");
  EXPECT_EQ(GetFileExtension("payees.2024.txt"), "txt");
  EXPECT_EQ(GetFileExtension("PAYEES.TXT"), "TXT");
  EXPECT_EQ(GetFileExtension("payees."), "");
  EXPECT_EQ(GetFileExtension("payees"), "payees");
}

}  // namespace
}  // namespace kestrin
