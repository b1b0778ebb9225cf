// kestrin-cli's help, its bash completion and its man page, the package's
// description, the desktop's metainfo and the Windows clerk's README name the
// kinds of list the preparation run takes: all of them, and no other.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "cli_run.h"
#include "prepare/list_kinds.h"
#include "support/temp_folder.h"

namespace kestrin {
namespace {

using testing::ReadBytes;
using testing::TempFolder;

// What the texts are measured against: read from kListKinds, so a kind added there fails the tests
// that compare with it until their texts name it too. The extensions carry no dot.
std::vector<std::string> TableExtensions() {
  std::vector<std::string> extensions;
  extensions.reserve(kListKinds.size());
  for (const ListKind& kind : kListKinds) extensions.emplace_back(kind.extension);
  return extensions;
}

// The first group of `pattern`'s first match in `text`; empty without one.
std::string Captured(const std::string& text, const std::string& pattern) {
  // An empty result can also mean that the group matched nothing, so callers assert that it is not
  // empty before they compare.
  std::smatch match;
  return std::regex_search(text, match, std::regex(pattern)) ? match[1].str() : std::string();
}

// Every ".ext" in `text`, in order.
std::vector<std::string> DottedExtensions(const std::string& text) {
  std::vector<std::string> extensions;
  // The group leaves out the dot, to match the table: "(.txt, .csv)" gives "txt" and "csv".
  const std::regex dotted(R"(\.([a-z]+))");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), dotted);
       it != std::sregex_iterator(); ++it)
    extensions.push_back((*it)[1].str());
  return extensions;
}

TEST(kinds_of_list, the_help_names_them_in_table_order) {
  TempFolder scratch;
  const testing::CliRun run = testing::RunCli(scratch, "--help");
  ASSERT_EQ(run.status, 0);
  // The expected line is written out and not built from the table, so a new kind has to be added
  // here by hand.
  EXPECT_NE(run.out.find("  prepare LIST...     check payee lists (.txt, .csv, .xls, .xlsx, .ods) "
                         "and write\n"),
            std::string::npos)
      << run.out;
}

TEST(kinds_of_list, the_completion_offers_exactly_them_after_prepare) {
  const std::string completion = ReadBytes(KESTRIN_CLI_SOURCE_DIR "/kestrin-cli.bash-completion");
  const std::string offered = Captured(completion, R"(prepare\) _filedir '@\(([^)]*)\)')");
  ASSERT_FALSE(offered.empty()) << "no file pattern for prepare";
  std::vector<std::string> extensions;
  // Splits at each bar. For "txt|csv" the first bar is at 3 and gives "txt"; from 4 none is found,
  // min() puts the end at 7 and gives "csv", and start becomes 8, past the size, which ends the
  // loop. A trailing bar would give an empty extension and fail the comparison.
  for (std::size_t start = 0; start <= offered.size();) {
    const std::size_t bar = std::min(offered.find('|', start), offered.size());
    extensions.push_back(offered.substr(start, bar - start));
    start = bar + 1;
  }
  std::vector<std::string> table = TableExtensions();
  // The order does not matter in a file pattern, so both sides are sorted; an extension offered
  // twice still fails.
  std::sort(extensions.begin(), extensions.end());
  std::sort(table.begin(), table.end());
  EXPECT_EQ(extensions, table);
  // convert --list takes the same lists, as --list LIST and as --list=LIST.
  const std::string file_pattern = "_filedir '@(" + offered + ")'";
  std::size_t listed = 0;
  // Looks for the text exactly as prepare has it, so the other two places must keep the same order
  // of extensions. The count includes prepare's own.
  for (std::size_t at = completion.find(file_pattern); at != std::string::npos;
       at = completion.find(file_pattern, at + 1)) {
    ++listed;
  }
  EXPECT_EQ(listed, 3u) << "prepare, --list and --list=";
}

TEST(kinds_of_list, the_man_page_names_them_in_table_order) {
  const std::string page = ReadBytes(KESTRIN_CLI_SOURCE_DIR "/kestrin-cli.1");
  // [^)]* runs to the first closing parenthesis and across line breaks, so the list itself may
  // wrap.
  const std::string named = Captured(page, R"(Checks each payee list \(([^)]*)\))");
  ASSERT_FALSE(named.empty()) << "the prepare command's paragraph moved";
  EXPECT_EQ(DottedExtensions(named), TableExtensions()) << named;
}

TEST(kinds_of_list, the_package_and_the_metainfo_describe_them_in_table_order) {
  const std::string package = ReadBytes(KESTRIN_SOURCE_DIR "/cmake/Packaging.cmake");
  const std::string described = Captured(package, R"(Kestrin checks payee lists \(([^)]*)\))");
  ASSERT_FALSE(described.empty()) << "the package description moved";
  EXPECT_EQ(DottedExtensions(described), TableExtensions()) << described;
  const std::string metainfo = ReadBytes(KESTRIN_SOURCE_DIR "/app/res/kestrin.metainfo.xml.in");
  const std::string checked = Captured(metainfo, R"(Kestrin checks a payee list \(([^)]*)\))");
  ASSERT_FALSE(checked.empty()) << "the metainfo description moved";
  EXPECT_EQ(DottedExtensions(checked), TableExtensions()) << checked;
}

TEST(kinds_of_list, the_windows_readme_names_them_in_table_order) {
  const std::string readme = ReadBytes(KESTRIN_SOURCE_DIR "/docs/windows/README.txt");
  // \s+ lets the line break before the parenthesis as well.
  const std::string named = Captured(readme, R"(pick your list\s+\(([^)]*)\))");
  ASSERT_FALSE(named.empty()) << "the Run steps moved";
  EXPECT_EQ(DottedExtensions(named), TableExtensions()) << named;
}

}  // namespace
}  // namespace kestrin
