/*
 * Checks how the words of a header row are understood. Single header cells go through
 * MeaningOfHeader, and the role and TIN type that come back are compared with the expected ones.
 * Another test reads every entry of the HeaderWords() table back through the same function and
 * uses KeyOfHeader to show that no two entries share a key. The remaining tests pin the key itself
 * and the reading of a type cell. The tests share no state, so their order does not matter.
 */
#include "prepare/header_words.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace kestrin {
namespace {

using enum ColumnRole;

// An omitted `tin_type` is still checked: the case then expects an empty type. That is how
// "EIN/SSN", which names both kinds, is held to kTin without a type.
struct HeaderCase {
  const char* cell;
  ColumnRole role;
  const char* tin_type = "";
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// HeaderCase. The quotes make the padding of a cell such as " tin " visible in a failure.
void PrintTo(const HeaderCase& c, std::ostream* out) { *out << '"' << c.cell << '"'; }

class HeaderWordsTest : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(HeaderWordsTest, a_header_cell_names_its_column_whole_in_any_case_and_spacing) {
  const HeaderMeaning meaning = MeaningOfHeader(GetParam().cell);
  EXPECT_EQ(meaning.role, GetParam().role);
  EXPECT_EQ(meaning.tin_type, GetParam().tin_type);
}

// Near neighbours carry the rules here. "Vendor" is a name but "Vendor #" an account, while "Payee
// #" and "Name No" are nothing; after "Tax ID" a number word changes nothing.
INSTANTIATE_TEST_SUITE_P(
    header_words, HeaderWordsTest,
    ::testing::Values(
        // The TIN, of either kind.
        HeaderCase{"TIN", kTin}, HeaderCase{" tin ", kTin}, HeaderCase{"Tax ID", kTin},
        HeaderCase{"TAX-ID", kTin}, HeaderCase{"TaxID", kTin}, HeaderCase{"Tax ID Number", kTin},
        HeaderCase{"Tax ID #", kTin}, HeaderCase{"TaxIDNumber", kTin},
        HeaderCase{"Taxpayer ID", kTin}, HeaderCase{"Federal ID", kTin},
        HeaderCase{"Federal ID No.", kTin}, HeaderCase{"Fed. Tax ID", kTin},
        HeaderCase{"Tax Identification Number", kTin}, HeaderCase{"EIN/SSN", kTin},
        HeaderCase{"SSN / EIN", kTin}, HeaderCase{"TIN (9 digits)", kTin},
        // A TIN of one kind gives the type.
        HeaderCase{"SSN", kTin, "2"}, HeaderCase{"SSN #", kTin, "2"},
        HeaderCase{"ssn no", kTin, "2"}, HeaderCase{"Social Security Number", kTin, "2"},
        HeaderCase{"SS#", kTin, "2"}, HeaderCase{"ITIN", kTin, "2"}, HeaderCase{"EIN", kTin, "1"},
        HeaderCase{"FEIN", kTin, "1"}, HeaderCase{"F.E.I.N.", kTin, "1"},
        HeaderCase{"Federal EIN", kTin, "1"},
        // The name, whole or in parts.
        HeaderCase{"Name", kName}, HeaderCase{"NAME", kName}, HeaderCase{"Payee", kName},
        HeaderCase{"Payee Name", kName}, HeaderCase{"Vendor", kName},
        HeaderCase{"Vendor Name", kName}, HeaderCase{"Legal Name", kName},
        HeaderCase{"Recipient", kName}, HeaderCase{"Recipient Name", kName},
        HeaderCase{"Company", kName}, HeaderCase{"Business Name", kName},
        HeaderCase{"Employee Name", kName}, HeaderCase{"Name (as on the tax return)", kName},
        HeaderCase{"Last Name", kLastName}, HeaderCase{"LastName", kLastName},
        HeaderCase{"Surname", kLastName}, HeaderCase{"First Name", kFirstName},
        HeaderCase{"first_name", kFirstName}, HeaderCase{"Middle Name", kMiddleName},
        HeaderCase{"Middle Initial", kMiddleName}, HeaderCase{"M.I.", kMiddleName},
        // The TIN type.
        HeaderCase{"TIN Type", kType}, HeaderCase{"Type", kType}, HeaderCase{"ID Type", kType},
        // The account number; a number of a name's column is one.
        HeaderCase{"Account", kAccount}, HeaderCase{"Acct", kAccount},
        HeaderCase{"Account Number", kAccount}, HeaderCase{"Acct #", kAccount},
        HeaderCase{" Account No. ", kAccount}, HeaderCase{"Vendor ID", kAccount},
        HeaderCase{"Vendor Number", kAccount}, HeaderCase{"Vendor No.", kAccount},
        HeaderCase{"Vendor #", kAccount}, HeaderCase{"Employee ID", kAccount},
        HeaderCase{"Customer ID", kAccount}, HeaderCase{"Reference", kAccount},
        HeaderCase{"Account Ref", kAccount},  // begins with "Account"
        // Anything else: no column the rules read.
        HeaderCase{"", kNone}, HeaderCase{"City", kNone}, HeaderCase{"Number", kNone},
        HeaderCase{"No.", kNone}, HeaderCase{"#", kNone}, HeaderCase{"Payee #", kNone},
        HeaderCase{"Name No", kNone}, HeaderCase{"Vendor Type", kNone}, HeaderCase{"ID", kNone},
        HeaderCase{"Tax", kNone}, HeaderCase{"Notes", kNone}, HeaderCase{"Nameless", kNone},
        HeaderCase{"Vendor TIN list", kNone}, HeaderCase{"Employer ID", kNone},
        HeaderCase{"N\xC3\xA4me", kNone}));

// Each header of the table means what the table says, so no two of them
// share a key with different meanings.
TEST(header_words, every_header_of_the_table_reads_as_the_table_says) {
  // Maps each key to the header that claimed it first, so that a clash can name both headers.
  std::map<std::string, std::string> meanings;
  for (const HeaderWord& word : HeaderWords()) {
    const HeaderMeaning meaning = MeaningOfHeader(word.header);
    EXPECT_EQ(meaning.role, word.role) << word.header;
    EXPECT_EQ(meaning.tin_type, word.tin_type) << word.header;
    const HeaderKey key = KeyOfHeader(word.header);
    // A key holds only letters and digits, so the added "#" cannot be mistaken for part of it:
    // "Vendor" gives "vendor" and "Vendor Number" gives "vendor#". On a duplicate, emplace keeps
    // the old entry and `at` points to the earlier header.
    const auto [at, added] = meanings.emplace(key.key + (key.numbered ? "#" : ""), word.header);
    EXPECT_TRUE(added) << word.header << " has the key of " << at->second;
  }
}

TEST(header_words, a_key_keeps_letters_and_digits_and_notes_a_trailing_number_word) {
  // Case, spaces and the full stop go, and the closing "No" moves into the flag, which leaves
  // "taxid".
  EXPECT_EQ(KeyOfHeader("Tax ID No."), (HeaderKey{"taxid", true}));
  EXPECT_EQ(KeyOfHeader("EIN/SSN"), (HeaderKey{"einssn", false}));
  EXPECT_EQ(KeyOfHeader("SSN #"), (HeaderKey{"ssn", true}));
  EXPECT_EQ(KeyOfHeader("Vendor Number"), (HeaderKey{"vendor", true}));
  EXPECT_EQ(KeyOfHeader("1099 Box"), (HeaderKey{"1099box", false}));
  // A number word alone is the header itself.
  EXPECT_EQ(KeyOfHeader("Number"), (HeaderKey{"number", false}));
  // Unlike "Number", a lone "#" has no letter or digit to keep, so its key is empty and the flag
  // stays false.
  EXPECT_EQ(KeyOfHeader(" # "), (HeaderKey{"", false}));
}

TEST(header_words, a_type_cell_gives_1_2_or_3_by_its_digit_or_word) {
  // A cell has to match as a whole: "1.5" is not taken for its first digit, and "EIN/SSN" decides
  // nothing. Keys must differ, because a map silently drops a repeated one.
  const std::map<std::string, std::string> cases = {
      {"1", "1"},       {"EIN", "1"},    {" fein ", "1"}, {"2", "2"}, {"SSN", "2"},
      {"itin", "2"},    {"ATIN", "2"},   {"3", "3"},      {"", ""},   {"4", ""},
      {"Supplier", ""}, {"EIN/SSN", ""}, {"1.5", ""}};
  for (const auto& [cell, type] : cases) EXPECT_EQ(TinTypeOfCell(cell), type) << cell;
}

}  // namespace
}  // namespace kestrin
