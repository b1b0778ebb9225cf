/*
 * Checks that the function naming upload files and the one recognising such names agree. A table
 * fixes what IsUploadFileName accepts and rejects, and a loop then feeds it names built by
 * UploadFileName. A change to the name format therefore has to be made in both functions.
 */
#include "prepare/upload_names.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrin {
namespace {

// A run removes from its folder every earlier file IsUploadFileName accepts:
// it must accept the names runs give their upload files and nothing a user
// may have made of them (a copy, a download, a backup).
TEST(upload_names, upload_file_names_are_those_runs_give_and_no_others) {
  struct Case {
    const char* name;
    bool upload;
  };
  // Most rejected names are a small step from a valid one: a doubled or missing space, a sign, a
  // zero, another extension, text before or after. Part and total both start at 1, and numbers
  // have no fixed width. The twenty-digit part number does not fit in 64 bits and must be refused,
  // not wrapped round to a small number.
  const Case kCases[] = {
      {"Ready for TIN Match.txt", true},
      {"Ready for TIN Match (1 of 2).txt", true},
      {"Ready for TIN Match (2 of 2).txt", true},
      {"Ready for TIN Match (10 of 12).txt", true},
      {"Ready for TIN Match (100 of 100).txt", true},
      {"Ready for TIN Match (1 of 3 backup).txt", false},
      {"Ready for TIN Match (1 of 3) old.txt", false},
      {"Ready for TIN Match (1 of 3).txt.bak", false},
      {"Ready for TIN Match (1 of 3).csv", false},
      {"Ready for TIN Match (1 of 3)", false},
      {"Ready for TIN Match (1).txt", false},
      {"Ready for TIN Match - Copy.txt", false},
      {"Copy of Ready for TIN Match.txt", false},
      {"Ready for TIN Match.txt.txt", false},
      {"Ready for TIN Match .txt", false},
      {"Ready for TIN Match (0 of 3).txt", false},
      {"Ready for TIN Match (1 of 0).txt", false},
      {"Ready for TIN Match ( of 3).txt", false},
      {"Ready for TIN Match (1 of ).txt", false},
      {"Ready for TIN Match (1of3).txt", false},
      {"Ready for TIN Match (1  of 3).txt", false},
      {"Ready for TIN Match (1 of  3).txt", false},
      {"Ready for TIN Match (1 to 3).txt", false},
      {"Ready for TIN Match ( 1 of 3).txt", false},
      {"Ready for TIN Match (-1 of 3).txt", false},
      {"Ready for TIN Match (+1 of 3).txt", false},
      {"Ready for TIN Match (1 of 3)(2 of 3).txt", false},
      {"Ready for TIN Match (99999999999999999999 of 3).txt", false},
      {"Ready for TIN Match ().txt", false},
      {"Potential Errors.txt", false},
      {"", false},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(IsUploadFileName(c.name), c.upload) << c.name;
  }
}

// A single part gets the plain name without numbers; with more parts, each name carries its part
// and the total.
TEST(prepared_files, every_upload_file_name_a_run_gives_is_one) {
  EXPECT_EQ(UploadFileName(1, 1), "Ready for TIN Match.txt");
  EXPECT_EQ(UploadFileName(2, 3), "Ready for TIN Match (2 of 3).txt");
  // Totals run 1, 11, 21 up to 101, which covers part numbers of one, two and three digits without
  // trying every total.
  for (std::size_t parts = 1; parts <= 101; parts += 10) {
    for (std::size_t part = 1; part <= parts; ++part) {
      EXPECT_TRUE(IsUploadFileName(UploadFileName(part, parts))) << UploadFileName(part, parts);
    }
  }
}

}  // namespace
}  // namespace kestrin
