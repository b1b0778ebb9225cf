/*
 * Checks how an extension picks a list kind and its reader, and how the same table feeds the
 * joined extension strings and the refusal message. The lookup is tried with extensions in mixed
 * case and with near misses such as "xl" and "txt ". The table is then walked entry by entry, and
 * its order is pinned by the joined strings.
 */
#include "prepare/list_kinds.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrin {
namespace {

TEST(list_kinds, the_extension_in_any_case_names_the_kind_and_its_reader) {
  struct Case {
    const char* extension;
    const char* kind;  // null: not a list
    ListReader reader;
  } const cases[] = {
      {"txt", "txt", ListReader::kText},    {"TXT", "txt", ListReader::kText},
      {"csv", "csv", ListReader::kSheet},   {"Xls", "xls", ListReader::kSheet},
      {"XLSX", "xlsx", ListReader::kSheet}, {"ods", "ods", ListReader::kSheet},
      {"doc", nullptr, ListReader::kText},  {"", nullptr, ListReader::kText},
      {"xlsm", nullptr, ListReader::kText}, {"xl", nullptr, ListReader::kText},
      {"txt ", nullptr, ListReader::kText}, {"payees", nullptr, ListReader::kText},
  };
  for (const Case& c : cases) {
    const ListKind* kind = FindListKind(c.extension);
    // For a refused extension the reader in the case is only filler: the loop moves on before
    // comparing it.
    if (c.kind == nullptr) {
      EXPECT_EQ(kind, nullptr) << c.extension;
      continue;
    }
    // The assertion ends the test on null, before the lines below dereference the pointer.
    ASSERT_NE(kind, nullptr) << c.extension;
    EXPECT_EQ(kind->extension, c.kind);
    EXPECT_EQ(kind->reader, c.reader) << c.extension;
  }
}

TEST(list_kinds, every_extension_is_lower_case_and_once_in_the_table) {
  for (const ListKind& kind : kListKinds) {
    // Comparing addresses catches duplicates: of two entries with one extension, the lookup can
    // return only one.
    EXPECT_EQ(FindListKind(kind.extension), &kind) << kind.extension;
    for (char c : kind.extension) EXPECT_TRUE(c >= 'a' && c <= 'z') << kind.extension;
  }
}

TEST(list_kinds, extensions_join_in_table_order) {
  EXPECT_EQ(ListExtensions("*.", ";"), "*.txt;*.csv;*.xls;*.xlsx;*.ods");
  EXPECT_EQ(ListExtensions("", ", "), "txt, csv, xls, xlsx, ods");
}

// A file that is no list is refused by name, with every kind of list the
// table holds and no other.
TEST(list_kinds, the_not_a_list_message_names_the_file_and_exactly_the_tables_extensions) {
  EXPECT_EQ(Sentence(NotAList("/lists/payees.pdf")),
            "\"/lists/payees.pdf\" is neither a txt, csv, xls, xlsx or ods file.");
  std::string kinds;
  for (std::size_t i = 0; i < kListKinds.size(); ++i) {
    // The last entry is joined with " or " and those between with a comma, giving "txt, csv, xls,
    // xlsx or ods".
    if (i > 0) kinds += i + 1 == kListKinds.size() ? " or " : ", ";
    kinds += kListKinds[i].extension;
  }
  EXPECT_EQ(Sentence(NotAList("payees")), "\"payees\" is neither a " + kinds + " file.");
}

}  // namespace
}  // namespace kestrin
