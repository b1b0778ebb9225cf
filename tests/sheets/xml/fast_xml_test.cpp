/*
 * Holds two XML readers to each other: the same part goes through expat and through
 * FastXmlScanner, and the events they hand over must be equal. EventLog turns handler calls into
 * lines of text, and Read sends one part of a zip through ParseXmlPart with the reader asked for.
 * Other tests feed FastXmlScanner directly, so that they choose where the bytes are cut: Feed for
 * each piece until one fails, then Finish once. The later tests hold both readers to the bound on
 * a single token, with inputs built to pass it or to stay just under it.
 */
#include "sheets/xml/fast_xml.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "common/input/input_limits.h"
#include "sheets/container/zip_package.h"
#include "support/book_opening.h"
#include "support/temp_folder.h"
#include "support/workbook_files.h"

namespace kestrin::sheets {
namespace {

using testing::FixturePath;
using testing::TempFolder;

// Every event as a line; neighbouring texts joined, since either reader may
// hand text over in pieces.
class EventLog : public XmlHandler {
 public:
  void Start(std::string_view name, const char** attributes) override {
    std::string line = "<" + std::string(name);
    // Attributes come as name, value, name, value and then a null name, so the loop steps by two
    // and looks for the null only where a name would be.
    for (const char** a = attributes; *a != nullptr; a += 2) {
      line += std::string(" ") + a[0] + "=[" + a[1] + "]";
    }
    events.push_back(line);
  }
  void End(std::string_view name) override { events.push_back("</" + std::string(name)); }
  void Text(std::string_view text) override {
    // A new "T:" line starts only when the last event is not text. Comments and CDATA borders
    // leave no event, so in kTricky "text &amp; more", the CDATA section and "tail" end up as one
    // line, "T:text & more<raw> & tail".
    if (events.empty() || events.back().rfind("T:", 0) != 0) events.push_back("T:");
    events.back().append(text);
  }
  std::vector<std::string> events;
};

// Without `error`, a part that cannot be parsed fails the test. With it, the failure's sentence is
// stored there, or "" on success, and the caller judges. Either way the events logged before a
// failure are returned.
std::vector<std::string> Read(const std::string& zip, const std::string& part, XmlReader reader,
                              std::string* error = nullptr) {
  const std::string bytes = testing::ReadBytes(zip);
  auto opened = ZipPackage::Open(bytes, LoadOptions{});
  EXPECT_TRUE(std::holds_alternative<std::unique_ptr<ZipPackage>>(opened));
  EventLog log;
  auto failure = ParseXmlPart(*std::get<std::unique_ptr<ZipPackage>>(opened), part, log, reader);
  if (error != nullptr) *error = failure ? Sentence(*failure) : "";
  // The message is built only when the check fails, which needs a failure to be present, so the
  // dereference never meets an empty optional.
  EXPECT_TRUE(error != nullptr || !failure) << Sentence(*failure);
  return log.events;
}

TEST(fast_xml, reads_every_fixture_part_as_expat_does) {
  for (const char* fixture : {"libreoffice.xlsx", "libreoffice-1904.xlsx", "openpyxl.xlsx",
                              "openpyxl-1904.xlsx", "xlsxwriter-inline.xlsx",
                              "xlsxwriter-1904.xlsx", "absolute-paths.xlsx", "header-only.xlsx"}) {
    const std::string zip = FixturePath(std::string("sheets/") + fixture);
    for (const char* part : {"xl/worksheets/sheet1.xml", "xl/sharedStrings.xml", "xl/styles.xml",
                             "xl/workbook.xml", "[Content_Types].xml"}) {
      const std::string bytes = testing::ReadBytes(zip);
      auto opened = ZipPackage::Open(bytes, LoadOptions{});
      // A fixture need not hold all five parts, and one that is absent is passed over rather than
      // counted as a failure.
      if (!std::get<std::unique_ptr<ZipPackage>>(opened)->Has(part)) continue;
      const auto expected = Read(zip, part, XmlReader::kExpat);
      // Two empty logs would compare equal, so the expat side must have produced something for the
      // comparison below to mean anything.
      EXPECT_FALSE(expected.empty());
      EXPECT_EQ(Read(zip, part, XmlReader::kFast), expected) << fixture << " " << part;
    }
  }
}

// Puts the awkward forms close together: both kinds of quotes, the five predefined entities,
// decimal and hexadecimal references (&#65; is "A"), blanks around "=" and before the ">" of an
// end tag, and a two-byte UTF-8 character that small pieces cut in half.
const char* kTricky =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<!-- a comment with <tags> -->"
    "<x:root xmlns:x=\"urn:x\" a='single \"quoted\"' b=\"&lt;&amp;&gt;&quot;&apos;&#65;&#x263A;\">"
    "text &amp; more<![CDATA[<raw> & ]]>tail"
    "<x:empty r=\"A1\"/><?pi data?><child  c = \"1\" >\xC3\xA9</child >"
    "<t xml:space=\"preserve\">  spaced  </t></x:root>\n";

TEST(fast_xml, reads_entities_cdata_comments_and_prefixes_as_expat_does) {
  TempFolder folder;
  testing::WriteZip(folder / "t.zip", {{"p.xml", kTricky}});
  const auto expected = Read(folder / "t.zip", "p.xml", XmlReader::kExpat);
  EXPECT_EQ(Read(folder / "t.zip", "p.xml", XmlReader::kFast), expected);
}

// Line ends as XML reads them: CR LF and a lone CR are LF in text and CDATA,
// a space in attribute values (with tabs and LFs); written as references
// they stay.
const char* kLineEnds =
    "\xEF\xBB\xBF<?xml version=\"1.0\"?>\r\n<root a=\"x\r\ny\rz\tw\nv\" b=\"&#13;&#10;\">"
    "one\r\ntwo\rthree\r\r\nfour&#13;<![CDATA[five\r\nsix\r]]>\r</root>\r\n";

TEST(fast_xml, line_ends_and_a_byte_order_mark_read_as_expat_reads_them) {
  TempFolder folder;
  testing::WriteZip(folder / "t.zip", {{"p.xml", kLineEnds}});
  const auto expected = Read(folder / "t.zip", "p.xml", XmlReader::kExpat);
  // Spelt out here, so that expat's reading is itself pinned down. In "three\r\r\nfour" the first
  // CR stands alone and the second pairs with the LF, giving two line feeds. The last two line
  // feeds come from the CR that ends the CDATA section and the CR just after it. The CR LF behind
  // the root leaves no event.
  EXPECT_EQ(expected,
            (std::vector<std::string>{"<root a=[x y z w v] b=[\r\n]",
                                      "T:one\ntwo\nthree\n\nfour\rfive\nsix\n\n", "</root"}));
  EXPECT_EQ(Read(folder / "t.zip", "p.xml", XmlReader::kFast), expected);
  // However the bytes are cut, the mark and every CR LF read the same.
  const std::string text = kLineEnds;
  // Pieces of one byte part every CR from its LF and cut the three-byte mark twice; the scanner
  // has to remember both across calls to Feed.
  for (std::size_t piece : {1u, 2u, 5u}) {
    EventLog cut;
    FastXmlScanner scanner(cut);
    for (std::size_t at = 0; at < text.size(); at += piece) {
      ASSERT_FALSE(scanner.Feed(std::string_view(text).substr(at, piece))) << piece;
    }
    ASSERT_FALSE(scanner.Finish());
    EXPECT_EQ(cut.events, expected) << "pieces of " << piece;
  }
}

TEST(fast_xml, pieces_cut_anywhere_give_the_same_events) {
  // The measure here is the scanner's own reading in one piece, so a difference can only come from
  // the cuts. Agreement with expat on the same text is checked separately above.
  EventLog whole;
  FastXmlScanner one(whole);
  ASSERT_FALSE(one.Feed(kTricky));
  ASSERT_FALSE(one.Finish());
  const std::string text = kTricky;
  // Pieces of one byte put a border between every two bytes, so inside names, references, "]]>"
  // and the two-byte character as well. Where the length does not divide evenly, substr makes the
  // last piece shorter.
  for (std::size_t piece : {1u, 2u, 3u, 7u, 13u}) {
    EventLog cut;
    FastXmlScanner scanner(cut);
    for (std::size_t at = 0; at < text.size(); at += piece) {
      ASSERT_FALSE(scanner.Feed(std::string_view(text).substr(at, piece))) << piece;
    }
    ASSERT_FALSE(scanner.Finish());
    EXPECT_EQ(cut.events, whole.events) << "pieces of " << piece;
  }
}

struct BadXmlCase {
  const char* xml;
  // The whole message, compared exactly.
  const char* error;
};

// GoogleTest finds this by argument type and uses it to show a failing parameter; without it, it
// would print the struct's raw bytes.
void PrintTo(const BadXmlCase& c, std::ostream* out) { *out << c.xml; }

class BadXmlTest : public ::testing::TestWithParam<BadXmlCase> {};

TEST_P(BadXmlTest, is_refused) {
  EventLog log;
  FastXmlScanner scanner(log);
  auto error = scanner.Feed(GetParam().xml);
  // Input that merely stops too early, such as an open element or an empty string, can only be
  // refused at the end, so Finish is asked when Feed found nothing wrong.
  if (!error) error = scanner.Finish();
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(*error, GetParam().error);
}

// The DOCTYPE case does declare its entity, yet the error expected is the declaration's, not the
// reference's: a document type is refused outright. Without one, just the predefined entities
// exist, so &e; is undefined.
INSTANTIATE_TEST_SUITE_P(
    fast_xml, BadXmlTest,
    ::testing::Values(BadXmlCase{"<a><b></a>", "mismatched tag"},
                      BadXmlCase{"<a>", "no element found"}, BadXmlCase{"", "no element found"},
                      BadXmlCase{"<a x=\"1>", "unclosed token"},
                      BadXmlCase{"<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>",
                                 "document type declaration"},
                      BadXmlCase{"<a>&e;</a>", "undefined entity"},
                      BadXmlCase{"<a>&#0;</a>", "reference to invalid character number"},
                      BadXmlCase{"<a/><b/>", "junk after document element"},
                      BadXmlCase{"<a x=1/>", "not well-formed (invalid token)"},
                      BadXmlCase{"<a <b>", "not well-formed (invalid token)"}));

TEST(fast_xml, only_utf8_parts_are_scanned) {
  EXPECT_TRUE(FastXmlScanner::ReadsEncodingOf("<?xml version=\"1.0\" encoding=\"UTF-8\"?><a/>"));
  EXPECT_TRUE(FastXmlScanner::ReadsEncodingOf("<a/>"));
  EXPECT_TRUE(FastXmlScanner::ReadsEncodingOf("<?xml version='1.0'?><a/>"));
  EXPECT_FALSE(FastXmlScanner::ReadsEncodingOf("<?xml version=\"1.0\" encoding=\"UTF-16\"?>"));
  EXPECT_FALSE(FastXmlScanner::ReadsEncodingOf("\xFF\xFE<\0?\0"));
  EXPECT_TRUE(FastXmlScanner::ReadsEncodingOf("\xEF\xBB\xBF<a/>"));
  // UTF-16 without a mark still shows in its first two bytes.
  EXPECT_FALSE(FastXmlScanner::ReadsEncodingOf(std::string_view("<\0?\0", 4)));
  // The length is given because a literal taken as a C string stops at its first zero byte, which
  // here would leave nothing to look at. This is the big-endian order; the case before it is the
  // little-endian one.
  EXPECT_FALSE(FastXmlScanner::ReadsEncodingOf(std::string_view("\0<\0?", 4)));
  EXPECT_FALSE(
      FastXmlScanner::ReadsEncodingOf("<?xml version=\"1.0\" encoding=\"windows-1252\"?>"));
}

TEST(fast_xml, a_part_in_another_encoding_is_read_by_expat) {
  TempFolder folder;
  testing::WriteZip(folder / "t.zip",
                    {{"p.xml", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>caf\xE9</a>"}});
  // The byte E9 alone is not valid UTF-8, but in ISO-8859-1 it is one character. It arrives as C3
  // A9: handlers get UTF-8 whatever the part is written in, even though kFast was asked for.
  EXPECT_EQ(Read(folder / "t.zip", "p.xml", XmlReader::kFast),
            (std::vector<std::string>{"<a", "T:caf\xC3\xA9", "</a"}));
}

}  // namespace
}  // namespace kestrin::sheets

namespace kestrin::sheets {
namespace {

// Twice the bound, so the filler alone is too long, however the marks around it are counted.
constexpr std::size_t kOverLimit = 2 * kMaxXmlTokenBytes;

struct LongTokenCase {
  const char* what;
  std::string xml;
  // Just the kind of token; the test appends the rest of the sentence, which is the same for every
  // kind.
  const char* error;
};

// Shows the label, because the XML itself is far too long to print.
void PrintTo(const LongTokenCase& c, std::ostream* out) { *out << c.what; }

class LongTokenTest : public ::testing::TestWithParam<LongTokenCase> {};

// A token waiting for its end is held whole, so one longer than any cell needs
// is refused as soon as it is known to be, whole or in pieces.
TEST_P(LongTokenTest, is_refused_naming_the_bound) {
  const std::string expected =
      std::string(GetParam().error) + " of more than 1 MiB, the most one tag or text may hold";
  // The first size is longer than any case's XML, so that run gets everything in one Feed. The
  // smaller ones make the scanner add up a token's length over many calls.
  for (const std::size_t piece : {kOverLimit * 2, std::size_t{256} * 1024, std::size_t{4096}}) {
    EventLog log;
    FastXmlScanner scanner(log);
    const std::string& xml = GetParam().xml;
    std::optional<std::string> error;
    for (std::size_t at = 0; at < xml.size() && !error; at += piece) {
      error = scanner.Feed(std::string_view(xml).substr(at, piece));
    }
    if (!error) error = scanner.Finish();
    ASSERT_TRUE(error.has_value()) << "pieces of " << piece;
    EXPECT_EQ(*error, expected) << "pieces of " << piece;
  }
}

// Several fillers look like the end they delay: a ">" inside quotes does not close the tag, and a
// run of "-" or "]" keeps beginning an end mark without completing it. Blanks count as text even
// before the root, where they would give no event.
INSTANTIATE_TEST_SUITE_P(
    fast_xml, LongTokenTest,
    ::testing::Values(
        LongTokenCase{"a tag name", "<" + std::string(kOverLimit, 'a') + "/>", "a tag"},
        LongTokenCase{"an attribute value", "<a v=\"" + std::string(kOverLimit, '>') + "\"/>",
                      "a tag"},
        LongTokenCase{"a text", "<a>" + std::string(kOverLimit, 'x') + "</a>", "a text"},
        LongTokenCase{"blanks between tags", "<a>" + std::string(kOverLimit, ' ') + "<b/></a>",
                      "a text"},
        LongTokenCase{"blanks before the root", std::string(kOverLimit, ' ') + "<a/>", "a text"},
        LongTokenCase{"a comment", "<a><!--" + std::string(kOverLimit, '-') + "--></a>",
                      "a comment"},
        LongTokenCase{"a CDATA section", "<a><![CDATA[" + std::string(kOverLimit, ']') + "]]></a>",
                      "a CDATA section"}));

// However many pieces a long token comes in, the search for its end goes on
// where it stopped: in pieces of one byte, a tag of half a mebibyte whose
// value is strewn with ">" would otherwise be scanned again a million times.
TEST(fast_xml, long_tokens_cut_into_the_smallest_pieces_read_as_whole_ones) {
  std::string value;
  // 512 times 1,024 bytes is 524,288, half the bound.
  for (int i = 0; i < 512; ++i) value += std::string(1023, 'v') + ">";
  // Each token stays under the bound, while together they pass it: 524,288 + 300,000 + 400,000 +
  // 300,000 is over 1,500,000. The bound is therefore shown to apply to one token, not to the sum.
  const std::string xml = "<root a=\"" + value + "\"><!--" + std::string(300000, 'c') + "-->" +
                          std::string(400000, 't') + "<![CDATA[" + std::string(300000, 'd') +
                          "]]></root>";
  EventLog whole;
  FastXmlScanner one(whole);
  ASSERT_FALSE(one.Feed(xml));
  ASSERT_FALSE(one.Finish());
  // Start, text and end: the comment gives no event, and the text and the CDATA section join into
  // one line.
  ASSERT_EQ(whole.events.size(), 3u);
  EventLog cut;
  FastXmlScanner scanner(cut);
  for (std::size_t at = 0; at < xml.size(); ++at) {
    ASSERT_FALSE(scanner.Feed(std::string_view(xml).substr(at, 1))) << at;
  }
  ASSERT_FALSE(scanner.Finish());
  EXPECT_EQ(cut.events, whole.events);
}

// One part whose bytes stream in pieces of a few bytes, as no zip reader
// gives them but a damaged or hostile stream may.
class TinyPiecesPackage final : public ZipPackage {
 public:
  explicit TinyPiecesPackage(std::string xml) : xml_(std::move(xml)) {}
  bool Has(const std::string& part) const override { return part == "p.xml"; }
  std::optional<Failure> Stream(const std::string&, const BufferFor& buffer,
                                const Consumer& consume) override {
    for (std::size_t at = 0;; at += 7) {
      // `at` may run past the end, so it is clamped before use. Ten bytes go out as 7, 3 and then
      // 0.
      const std::size_t size = std::min<std::size_t>(7, xml_.size() - std::min(at, xml_.size()));
      std::memcpy(buffer(7), xml_.data() + std::min(at, xml_.size()), size);
      // The empty piece is handed over too, before the loop returns, so the consumer is told that
      // the part has ended. A failure from the consumer stops the stream at once.
      if (auto failure = consume(size)) return failure;
      if (size == 0) return std::nullopt;
    }
  }

 private:
  std::string xml_;
};

// Expat is given the pieces gathered (it looks at a waiting token again with
// each piece it is given): they read as the whole part does, errors too.
TEST(fast_xml, expat_reads_tiny_pieces_as_the_whole_part) {
  for (const std::string& xml :
       {std::string(kTricky), std::string(kLineEnds),
        "<a>" + std::string(300000, '7') + "<b x=\"" + std::string(100000, 'v') + "\"/></a>",
        std::string("<a><b></a>"), "<a>" + std::string(200000, ' ') + "&bad;</a>"}) {
    TempFolder folder;
    testing::WriteZip(folder / "t.zip", {{"p.xml", xml}});
    std::string whole_error;
    const auto whole = Read(folder / "t.zip", "p.xml", XmlReader::kExpat, &whole_error);
    TinyPiecesPackage tiny(xml);
    EventLog log;
    const auto failure = ParseXmlPart(tiny, "p.xml", log, XmlReader::kExpat);
    // For a well-formed part both sides are "". For a broken one the sentences must match, and
    // below, so must the events logged before the error.
    EXPECT_EQ(failure ? Sentence(*failure) : "", whole_error) << xml.substr(0, 40);
    EXPECT_EQ(log.events, whole) << xml.substr(0, 40);
  }
}

// A part expat reads is held to the same bound, counted as the bytes arrive.
TEST(fast_xml, expat_reads_no_longer_tokens) {
  TempFolder folder;
  // Blanks of twice the bound are refused, while 900,000 stay under its 1,048,576 and must arrive
  // complete.
  testing::WriteZip(folder / "t.zip", {{"p.xml", "<a>" + std::string(kOverLimit, ' ') + "</a>"},
                                       {"q.xml", "<a>" + std::string(900000, ' ') + "</a>"}});
  std::string error;
  Read(folder / "t.zip", "p.xml", XmlReader::kExpat, &error);
  EXPECT_EQ(error,
            "the workbook is damaged (part \"p.xml\": a tag or text of more than 1 MiB, the most "
            "one tag or text may hold)");
  EXPECT_EQ(Read(folder / "t.zip", "q.xml", XmlReader::kExpat),
            (std::vector<std::string>{"<a", "T:" + std::string(900000, ' '), "</a"}));
}

// A small workbook whose sheet inflates to a tag name of many megabytes is
// refused once the tag passes the bound, not read to its end.
TEST(fast_xml, a_workbook_with_a_huge_tag_is_refused) {
  TempFolder folder;
  // 64 << 20 is 67,108,864 letters, 64 times the bound.
  testing::WriteZip(
      folder / "w.xlsx",
      testing::MinimalXlsx("<sheetData><" + std::string(64 << 20, 'x') + "/></sheetData>"));
  // "A tag" is the scanner's wording, where expat's refusal says "a tag or text": opening a
  // workbook reads its sheet with the fast reader.
  EXPECT_EQ(testing::RefusalOf(folder / "w.xlsx"),
            "the workbook is damaged (part \"xl/worksheets/sheet1.xml\": a tag of more than 1 MiB, "
            "the most one tag or text may hold)");
}

}  // namespace
}  // namespace kestrin::sheets
