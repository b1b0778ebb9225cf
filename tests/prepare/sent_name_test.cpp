#include "prepare/sent_name.h"

#include <gtest/gtest.h>

#include <random>

namespace kestrin {
namespace {

struct SentCase {
  const char* listed;
  const char* type;
  const char* sent;
  const char* marker = "";  // the trade-name marker left out
  bool reordered = false;
  std::uint8_t notes = 0;
};

void PrintTo(const SentCase& c, std::ostream* out) {
  *out << '"' << c.listed << "\" type " << c.type;
}

class SentNameTest : public ::testing::TestWithParam<SentCase> {};

TEST_P(SentNameTest, is_the_name_the_service_matches) {
  const SentCase& c = GetParam();
  SentName sent;
  MakeSentName(c.listed, c.type, sent);
  EXPECT_EQ(sent.name, c.sent);
  EXPECT_EQ(sent.trade_marker, c.marker);
  EXPECT_EQ(sent.reordered, c.reordered);
  EXPECT_EQ(sent.notes, c.notes);
  EXPECT_EQ(NameToSend(c.listed, c.type), c.sent);
}

INSTANTIATE_TEST_SUITE_P(
    sent_name, SentNameTest,
    ::testing::Values(
        // LAST, FIRST on an SSN row: one comma, one to three words each side.
        SentCase{"SMITH, JOHN", "2", "JOHN SMITH", "", true},
        SentCase{"SMITH, JOHN A", "2", "JOHN A SMITH", "", true},
        SentCase{"SMITH,JOHN", "2", "JOHN SMITH", "", true},
        SentCase{"  O'BRIEN ,  MARY   ANN  ", "2", "MARY ANN OBRIEN", "", true},
        SentCase{"DE LA CRUZ, MARIA JOSE LUISA", "2", "MARIA JOSE LUISA DE LA CRUZ", "", true},
        SentCase{"SMITH JR, JOHN", "2", "JOHN SMITH JR", "", true},
        SentCase{"SMITH-JONES, J.", "2", "J SMITH-JONES", "", true},
        // Not that shape: left as it is, its comma removed.
        SentCase{"DE LA CRUZ GARCIA, MARIA", "2", "DE LA CRUZ GARCIA MARIA"},
        SentCase{"SMITH, JOHN JACOB JINGLE HEIMER", "2", "SMITH JOHN JACOB JINGLE HEIMER"},
        SentCase{"SMITH, JOHN, A", "2", "SMITH JOHN A"}, SentCase{"SMITH,", "2", "SMITH"},
        SentCase{", JOHN", "2", "JOHN"}, SentCase{"SMITH 2ND, JOHN", "2", "SMITH 2ND JOHN"},
        SentCase{"ACME, INC.", "2", "ACME INC"},
        SentCase{"SMITH, ESTATE OF", "2", "SMITH ESTATE OF"},
        // A suffix after the comma is no first name: kept, noted.
        SentCase{"SMITH, JR", "2", "SMITH JR", "", false, kNoteLastFirstKept},
        SentCase{"SMITH, JOHN III", "2", "SMITH JOHN III", "", false, kNoteLastFirstKept},
        // An unknown type is only noted; an EIN's comma only goes.
        SentCase{"SMITH, JOHN", "3", "SMITH JOHN", "", false, kNoteLastFirstKept},
        SentCase{"ACME, INC.", "1", "ACME INC"}, SentCase{"SMITH, JOHN", "1", "SMITH JOHN"},
        // A trade name goes, on any row; the legal name before it stays.
        SentCase{"MARIA LOPEZ DBA LOPEZ CLEANING", "2", "MARIA LOPEZ", "DBA"},
        SentCase{"ACME LLC d/b/a ACME PLUMBING", "1", "ACME LLC", "D/B/A"},
        SentCase{"ACME LLC, D.B.A. BEST PLUMBING", "1", "ACME LLC", "DBA"},
        SentCase{"JOHN DOE T/A DOE'S DINER", "2", "JOHN DOE", "T/A"},
        SentCase{"JOHN DOE AKA JACK DOE", "2", "JOHN DOE", "AKA"},
        SentCase{"NEW NAME INC FKA OLD NAME INC", "1", "NEW NAME INC", "FKA"},
        SentCase{"ACME (DBA BEST) - DBA WORST", "1", "ACME", "DBA"},
        SentCase{"LOPEZ, MARIA DBA LOPEZ CLEANING", "2", "MARIA LOPEZ", "DBA", true},
        SentCase{"SMITH-DBA HOLDINGS", "1", "SMITH-DBA HOLDINGS"},
        SentCase{"DBAS GROUP", "1", "DBAS GROUP"},
        // With nothing before the marker the name stays, noted.
        SentCase{"DBA LOPEZ CLEANING", "2", "DBA LOPEZ CLEANING", "", false, kNoteNoLegalName},
        SentCase{"- D/B/A LOPEZ", "1", "- D B A LOPEZ", "", false, kNoteNoLegalName},
        // Someone else's name: noted, on any row.
        SentCase{"ACME LLC C/O JOHN DOE", "1", "ACME LLC C O JOHN DOE", "", false, kNoteCareOf},
        SentCase{"ACME LLC ATTN: AP", "1", "ACME LLC ATTN  AP", "", false, kNoteCareOf},
        SentCase{"JOHN DOE FBO JANE DOE", "2", "JOHN DOE FBO JANE DOE", "", false, kNoteCareOf},
        SentCase{"ACME DBA BEST C/O JOHN", "1", "ACME", "DBA"},
        // Past 40 characters: an SSN row's middle names go, nearest the last
        // name first; a suffix stays with the last name.
        SentCase{"JOHN JACOB JINGLEHEIMER ALEXANDER BARTHOLOMEW SCHMIDT", "2",
                 "JOHN JACOB JINGLEHEIMER SCHMIDT"},
        SentCase{"JOHN JACOB JINGLEHEIMER ALEXANDER BARTHOLOMEW SCHMIDT JR", "2",
                 "JOHN JACOB JINGLEHEIMER SCHMIDT JR"},
        SentCase{"SCHMIDT, JOHN JACOB JINGLEHEIMERALEXANDERSSON", "2", "JOHN JACOB SCHMIDT", "",
                 true},
        // First and last names alone too long: cut.
        SentCase{"BARTHOLOMEWALEXANDERSON VONHOHENZOLLERNSMITH", "2",
                 "BARTHOLOMEWALEXANDERSON VONHOHENZOLLERNS"},
        SentCase{"JOHN JACOB JINGLEHEIMER ALEXANDER BARTHOLOMEW SCHMIDT", "1",
                 "JOHN JACOB JINGLEHEIMER ALEXANDER BARTHO"},
        SentCase{"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA BCDEF", "1",
                 "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"}));

// The fast path and the whole cleaning agree: a name the pass keeps as it is
// is one MakeSentName would send unchanged and say nothing about.
TEST(sent_name, a_name_sent_as_listed_is_one_the_cleaning_leaves_alone) {
  const std::string_view pieces[] = {"A",  "b",        "9",   "-",     "&",     " ",    "  ",  ",",
                                     ".",  "#",        "DBA", "ATTN",  "FBO",   "aka",  "C/O", "JR",
                                     "MR", "\xC3\xA9", "LLC", "D-B-A", "f&b&o", "ATTNS"};
  std::mt19937 random(1099);
  for (int round = 0; round < 20000; ++round) {
    std::string name;
    for (int n = std::uniform_int_distribution<int>(0, 14)(random); n > 0; --n) {
      name += pieces[std::uniform_int_distribution<std::size_t>(0, std::size(pieces) - 1)(random)];
    }
    for (const char* type : {"1", "2", "3"}) {
      SentName sent;
      MakeSentName(name, type, sent);
      const bool untouched = sent.name == name && sent.trade_marker.empty() && !sent.reordered &&
                             sent.invalid.empty() && !sent.accented && !sent.too_long &&
                             sent.notes == 0;
      if (IsSentAsListed(name)) {
        ASSERT_TRUE(untouched) << '"' << name << "\" type " << type;
      }
    }
  }
}

// The words that stand for another name are found whatever the row's type,
// also spelt with the "-" and "&" a clean name may hold between letters.
TEST(sent_name, a_name_is_sent_as_listed_only_when_plain) {
  // Names of capitals and spaces are told eight bytes at a time: words and
  // spaces across those eight bytes' edges.
  for (const char* plain :
       {"JOHN SMITH", "ACME-CO & SONS", "A", "DB", "ATTNX BANK", "FKAT", "9",
        "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA", "J-R", "ANNA", "DAB", "ABCDEFG", "ABCDEFGH",
        "ABCDEFGHI", "ABCDEFG H", "ABCDEFGH I", "ABCDEFGHIJKLMNO DBAX",
        "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJK C", "A B C D E F G H I J K L M N O P Q R S T"}) {
    EXPECT_TRUE(IsSentAsListed(plain)) << plain;
  }
  for (const char* not_plain : {"",
                                " JOHN",
                                "JOHN ",
                                "JOHN  SMITH",
                                "MARIA DBA LOPEZ",
                                "MARIA D-B-A LOPEZ",
                                "ACME attn JOHN",
                                "ACME F&B&O",
                                "FKA ACME",
                                "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA",
                                "O'BRIEN",
                                "A.B",
                                "Jos\xC3\xA9",
                                "AKA",
                                "ABCDEFG DBA",
                                "ABCDEFGH FKA X",
                                "ABCDE ATTN",
                                "ABCDEFGHIJKLMNO  P",
                                "ABCDEFG  H",
                                "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGH C/O",
                                "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJ FBO",
                                "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJ\x7F",
                                "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHI\xC3\x89"}) {
    EXPECT_FALSE(IsSentAsListed(not_plain)) << not_plain;
  }
}

TEST(sent_name, has_invalid_name_char) {
  EXPECT_FALSE(HasInvalidNameChar("AZaz09- &"));
  EXPECT_FALSE(HasInvalidNameChar(""));
  using namespace std::string_view_literals;
  for (const std::string_view bad : {"A.B"sv, "A\tB"sv, "A_B"sv, "\x80"sv, "A;"sv, "A\0B"sv}) {
    EXPECT_TRUE(HasInvalidNameChar(bad)) << bad;
  }
}

}  // namespace
}  // namespace kestrin
