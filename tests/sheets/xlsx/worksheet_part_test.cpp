#include "sheets/xlsx/worksheet_part.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/piece_package.h"

namespace kestrin::sheets {
namespace {

// What a sheet holds in its first rows and columns, a line a cell, or the
// reading's failure.
std::string Dump(const std::string& sheet_xml, XmlReader reader, std::size_t piece) {
  testing::PiecePackage package("<worksheet><sheetData>" + sheet_xml + "</sheetData></worksheet>",
                                piece);
  Sheet sheet;
  const std::vector<bool> date_styles = {false, true};
  WorksheetHandler cells(sheet, date_styles, 4, false);
  if (auto failure = ParseXmlPart(package, "p.xml", cells, reader)) return Sentence(*failure);
  sheet.Finish();
  std::string dump = "end row " + std::to_string(sheet.EndRow()) + "\n";
  for (std::uint32_t row = 0; row < sheet.EndRow() && row < 8; ++row) {
    for (std::uint32_t column = 0; column < 5; ++column) {
      const CellKind kind = sheet.KindOf(row, column);
      if (kind == CellKind::kEmpty) continue;
      dump += std::to_string(row) + "," + std::to_string(column) + ": " +
              std::to_string(static_cast<int>(kind)) + " [" +
              std::string(sheet.ReadText(row, column)) + "] " +
              std::to_string(sheet.ReadNumber(row, column)) +
              (sheet.IsDate(row, column) ? " date" : "") + "\n";
    }
  }
  return dump;
}

struct CellsCase {
  const char* xml;
  bool refused;
};

void PrintTo(const CellsCase& c, std::ostream* out) { *out << c.xml; }

class WorksheetCellsTest : public ::testing::TestWithParam<CellsCase> {};

// Cells of the common shape are read straight from the bytes, the rest by
// the scanner's events: both, in pieces cut anywhere, read as expat's events
// do, failures included.
TEST_P(WorksheetCellsTest, read_as_expat_reads_them) {
  const std::string expected = Dump(GetParam().xml, XmlReader::kExpat, 1 << 16);
  EXPECT_EQ(expected.starts_with("end row"), !GetParam().refused) << expected;
  for (const std::size_t piece : {std::size_t{1} << 16, std::size_t{1}, std::size_t{7}}) {
    EXPECT_EQ(Dump(GetParam().xml, XmlReader::kFast, piece), expected) << "pieces of " << piece;
  }
}

INSTANTIATE_TEST_SUITE_P(
    worksheet_part, WorksheetCellsTest,
    ::testing::Values(
        // The common shapes: a number, a date style, a shared string's index
        // (kept until the table is read), a formula's text, no attributes.
        CellsCase{"<row r=\"1\"><c r=\"A1\"><v>12.5</v></c><c r=\"B1\" s=\"1\"><v>45356</v></c>"
                  "<c r=\"C1\" t=\"s\"><v>3</v></c><c r=\"D1\" t=\"str\"><v>A &amp; B</v></c>"
                  "</row><row><c><v>1</v></c><c t=\"str\"><v>plain text</v></c>"
                  "<c s=\"1\" t=\"n\"><v>2</v></c></row>",
                  false},
        // Empty cells, <v/> and <v></v>, booleans, errors, an ISO date, a
        // cell past the kept columns, one of an unknown attribute.
        CellsCase{"<row r=\"2\"><c r=\"A2\" s=\"1\"/><c r=\"B2\"><v></v></c><c r=\"C2\"><v/></c>"
                  "<c r=\"D2\" t=\"b\"><v>1</v></c><c r=\"E2\" t=\"e\"><v>#N/A</v></c></row>"
                  "<row r=\"3\"><c r=\"A3\" t=\"d\"><v>2024-03-05</v></c><c r=\"B3\" cm=\"1\">"
                  "<v>7</v></c><c r=\"C3\"></c><c r=\"Z3\"><v>9</v></c></row>",
                  false},
        // Shapes left to the scanner: spaces, single quotes, a prefix, a
        // reference in a value, a line end, an inline string, a formula.
        CellsCase{"<row r=\"1\"><c r=\"A1\" ><v>1</v></c><c r='B1'><v>2</v></c>"
                  "<x:c r=\"C1\" xmlns:x=\"urn:x\"><x:v>3</x:v></x:c>"
                  "<c r=\"D1\" t=\"str\"><v>a&#13;\r\nb</v></c></row>"
                  "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>inline</t></is></c>"
                  "<c r=\"B2\"><f>1+1</f><v>2</v></c><c r=\"C2\">\n<v>3</v>\n</c>"
                  "<c r=\"D2\"><v >4</v></c></row>",
                  false},
        // Later cells at one place, and a value past a cell's longest plain
        // shape.
        CellsCase{"<row r=\"4\"><c r=\"A4\"><v>1</v></c><c r=\"A4\" t=\"str\"><v>again</v></c>"
                  "<c r=\"B4\" t=\"str\"><v>"
                  "0123456789012345678901234567890123456789012345678901234567890123456789"
                  "0123456789012345678901234567890123456789012345678901234567890123456789"
                  "0123456789012345678901234567890123456789012345678901234567890123456789"
                  "0123456789012345678901234567890123456789012345678901234567890123456789"
                  "</v></c></row>",
                  false},
        // Rows of nothing but such cells are read whole: with a row's usual
        // attributes, with none, empty, and next to rows left to the scanner.
        CellsCase{"<row r=\"2\" spans=\"1:3\" ht=\"15.75\" x14ac:dyDescent=\"0.25\">"
                  "<c r=\"A2\" t=\"s\"><v>0</v></c><c r=\"B2\" s=\"1\"><v>45356</v></c>"
                  "<c r=\"C2\"/></row><row><c><v>5</v></c><c><v>6</v></c></row>"
                  "<row r=\"6\"></row><row r=\"7\"/><row><c><v>8</v></c></row>"
                  "<row r=\"9\" s=\"1\" customFormat=\"1\"><c r=\"A9\"><v>9</v></c>"
                  "<c r=\"B9\"> <v>10</v></c></row><row><c r=\"C10\" t=\"str\"><v>x</v></c></row>",
                  false},
        // Failures the cell's own reading gives, whichever way it is read.
        CellsCase{"<row r=\"0\"><c><v>1</v></c></row>", true},
        CellsCase{"<row r=\"3\"><c r=\"A3\"><v>1</v></c><c r=\"B0\"><v>2</v></c></row>", true},
        CellsCase{"<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"1A\"><v>2</v></c></row>", true},
        CellsCase{"<row r=\"1\"><c r=\"A1\" t=\"s\"><v>x</v></c></row>", true}));

}  // namespace
}  // namespace kestrin::sheets
