#include "sheets/xlsx/shared_strings_part.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/piece_package.h"

namespace kestrin::sheets {
namespace {

// The strings kept of a table, one a line, or the reading's failure.
std::string Dump(const std::string& sst_xml, XmlReader reader, std::size_t piece,
                 const std::vector<std::uint32_t>& indices) {
  testing::PiecePackage package("<sst>" + sst_xml + "</sst>", piece);
  const WantedStrings wanted([&indices](const auto& note) {
    for (const std::uint32_t index : indices) note(index);
  });
  SharedStringsHandler strings(wanted, kMaxSheetTextBytes);
  if (auto failure = ParseXmlPart(package, "p.xml", strings, reader)) return Sentence(*failure);
  std::string dump = "read " + std::to_string(strings.count()) + "\n";
  for (std::size_t i = 0; i < strings.strings.size(); ++i) {
    dump += "[" + std::string(strings.strings[i]) + "]\n";
  }
  return dump;
}

// Plain items are read straight from the bytes, the rest by the scanner's
// events: both, in pieces cut anywhere, keep what expat's events keep, and
// the table is read only as far as the last string wanted.
TEST(shared_strings_part, items_read_as_expat_reads_them) {
  const std::string table =
      "<si><t>TIN</t></si><si><t>Name</t></si><si><t>CAF\xC3\x89 &amp; SONS 4</t></si>"
      "<si><t xml:space=\"preserve\"> spaced </t></si><si><t></t></si><si><t/></si>"
      "<si><r><t>rich </t></r><r><rPr><b/></rPr><t>text</t></r></si>"
      "<si><t>phonetic</t><rPh sb=\"0\" eb=\"1\"><t>ignored</t></rPh></si>"
      "<si><t>line\r\nend</t></si><si><t>_x0041_ escaped</t></si><si>\n<t>around</t>\n</si>"
      "<si><t>" +
      std::string(600, 'L') + "</t></si><si><t>last</t></si><si><t>past the last wanted</t></si>";
  for (const std::vector<std::uint32_t>& wanted :
       {std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13},
        std::vector<std::uint32_t>{1, 9, 12}, std::vector<std::uint32_t>{}}) {
    const std::string expected = Dump(table, XmlReader::kExpat, 1 << 16, wanted);
    EXPECT_TRUE(expected.starts_with("read ")) << expected;
    for (const std::size_t piece : {std::size_t{1} << 16, std::size_t{1}, std::size_t{5}}) {
      EXPECT_EQ(Dump(table, XmlReader::kFast, piece, wanted), expected) << "pieces of " << piece;
    }
  }
}

}  // namespace
}  // namespace kestrin::sheets
