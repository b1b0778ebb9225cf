/*
 * Runs tables of typed or pasted texts through ExpandTypedPath with /home/clerk as the home
 * folder. The first table covers the leading tilde and file addresses, the second the whitespace
 * and quotes around a path, including texts that need trimming before they can be expanded. Texts
 * that fit no recognised form are expected back unchanged.
 */
#include "ui/typed_path.h"

#include <gtest/gtest.h>

namespace {

struct TypedCase {
  const char* name;
  const char* typed;
  const char* expanded;
};

TEST(typed_path, expands_the_home_folder_and_file_addresses) {
  // A tilde counts only as the whole text or directly before a slash. In the escapes row, %C3%A9
  // is two bytes of one UTF-8 character, so they must be decoded together; in 100%.txt no two hex
  // digits follow the percent sign, so it stays.
  const TypedCase cases[] = {
      {"home alone", "~", "/home/clerk"},
      {"in the home folder", "~/lists/payees.txt", "/home/clerk/lists/payees.txt"},
      {"another user's home is left", "~ann/payees.txt", "~ann/payees.txt"},
      {"a tilde inside is a name", "/srv/~/payees.txt", "/srv/~/payees.txt"},
      {"file address", "file:///srv/lists/payees.txt", "/srv/lists/payees.txt"},
      {"escapes decoded", "file:///srv/my%20lists/pay%C3%A9s.txt",
       "/srv/my lists/pay\xc3\xa9s.txt"},
      {"localhost", "file://localhost/srv/a.txt", "/srv/a.txt"},
      {"pasted with its line break", "file:///srv/a.txt\r\n", "/srv/a.txt"},
      {"upper-case scheme", "FILE:///srv/a.txt", "/srv/a.txt"},
      {"another host is no local file", "file://server/srv/a.txt", "file://server/srv/a.txt"},
      {"a broken escape stays", "file:///srv/100%.txt", "/srv/100%.txt"},
      {"plain path unchanged", "/srv/lists/payees.txt", "/srv/lists/payees.txt"},
      {"relative path unchanged", "payees.txt", "payees.txt"},
      {"empty", "", ""},
  };
  // Converting explicitly from and to UTF-8 keeps the comparison independent of the locale's
  // encoding.
  for (const TypedCase& c : cases)
    EXPECT_EQ(ExpandTypedPath(wxString::FromUTF8(c.typed), "/home/clerk").utf8_string(), c.expanded)
        << c.name;
}

// Paths as they are pasted: the spaces, line breaks and quotes a copy brings
// along go, the path itself stays whole.
TEST(typed_path, trims_what_a_pasted_path_brings_along) {
  // Whitespace outside goes first, then one matching pair of quotes, then the rest is expanded.
  // Whitespace inside the quotes survives, so trimming must not be repeated after the quotes are
  // gone. A lone quote has no partner and stays, while two quotes with nothing between them leave
  // an empty path.
  const TypedCase cases[] = {
      {"Windows' Copy as path", "\"/home/x/My Lists/payees.xlsx\"", "/home/x/My Lists/payees.xlsx"},
      {"spaces around", "  /a/b.txt ", "/a/b.txt"},
      {"tab and line break", "\t/a/b.txt\r\n", "/a/b.txt"},
      {"quoted, with spaces and a line break outside", " \"/a/b c.txt\" \n", "/a/b c.txt"},
      {"a terminal's quotes", "'/a/b c.txt'", "/a/b c.txt"},
      {"a document's curly quotes", "\u201c/a/b c.txt\u201d", "/a/b c.txt"},
      {"quoted home folder", "\"~/lists/payees.txt\"", "/home/clerk/lists/payees.txt"},
      {"quoted file address", " \"file:///srv/a%20b.txt\"", "/srv/a b.txt"},
      {"spaces inside the quotes are the name's", "\" /a/b.txt \"", " /a/b.txt "},
      {"one quote alone stays", "\"/a/b.txt", "\"/a/b.txt"},
      {"quotes that do not pair stay", "\"/a/b.txt'", "\"/a/b.txt'"},
      {"a quote inside stays", "/a/\"b\".txt", "/a/\"b\".txt"},
      {"a lone quote", "\"", "\""},
      {"only spaces", "  \t ", ""},
      {"empty quotes", "\"\"", ""},
  };
  for (const TypedCase& c : cases)
    EXPECT_EQ(ExpandTypedPath(wxString::FromUTF8(c.typed), "/home/clerk").utf8_string(), c.expanded)
        << c.name;
}

}  // namespace
