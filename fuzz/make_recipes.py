#!/usr/bin/env python3
"""Writes the seeds of expanded_parts_fuzz into fuzz/corpus/expanded_parts/.

A seed is a recipe: a first byte choosing the part (0 a sheet, 1 shared
strings, 2 an .ods content part; +4 read by expat, +8 in pieces of 7 bytes),
then pieces, each a length byte, that many bytes, a flag byte (bit 0: eight
bytes of a number follow, written out in decimal after the piece) and two
bytes: with the flag's other bits, how often the piece repeats, less one.
"""
import os

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus", "expanded_parts")


def piece(text, repeat=1, number=None):
    data = text.encode()
    assert len(data) < 256 and 1 <= repeat <= 1 << 23
    times = repeat - 1
    flags = ((times >> 16) << 1) | (number is not None)
    out = bytes([len(data)]) + data + bytes([flags])
    if number is not None:
        out += number.to_bytes(8, "big")
    return out + bytes([(times >> 8) & 0xFF, times & 0xFF])


def write(name, choice, *pieces):
    with open(os.path.join(HERE, name), "wb") as out:
        out.write(bytes([choice]) + b"".join(pieces))


SHEET = '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>'
ODS = ('<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
       'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
       'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0">')


def main():
    os.makedirs(HERE, exist_ok=True)
    write("sheet-cells-of-every-kind.recipe", 0,
          piece(SHEET), piece('<row r="', number=1), piece('"><c t="s"><v>0</v></c>'),
          piece('<c t="inlineStr"><is><t>A&amp;B</t></is></c><c t="str"><v>F</v></c>'),
          piece('<c s="1"><v>45000.5</v></c></row>'),
          piece('<row><c t="inlineStr"><is><t>'), piece("N", 40000), piece("</t></is></c></row>"),
          piece("</sheetData></worksheet>"))
    write("sheet-tag-of-megabytes.recipe", 0,
          piece(SHEET), piece("<row><c><v>1</v></c></row><"), piece("x", 3_000_000),
          piece("/></sheetData></worksheet>"))
    write("sheet-blanks-between-tags.recipe", 4 + 8,
          piece(SHEET), piece(" ", 2_000_000), piece("</sheetData></worksheet>"))
    write("shared-strings-many-empty.recipe", 1,
          piece('<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'),
          piece("<si><t>FIRST</t></si><si/><si><r><t>RICH</t></r><rPh><t>x</t></rPh></si>"),
          piece("<si/>", 3_000_000), piece("<si><t>_x0041_NEAR</t></si>"), piece("</sst>"))
    write("ods-repeats-and-spaces.recipe", 2,
          piece(ODS), piece("<office:body><office:spreadsheet><table:table>"),
          piece('<table:table-row table:number-rows-repeated="', number=1048576),
          piece('"><table:table-cell office:value-type="string"><text:p>A<text:s text:c="',
                number=4_000_000_000),
          piece('"/>B</text:p></table:table-cell>'),
          piece('<table:table-cell table:number-columns-repeated="', number=16384),
          piece('" office:value-type="float" office:value="1"/></table:table-row>'),
          piece("</table:table></office:spreadsheet></office:body></office:document-content>"))


if __name__ == "__main__":
    main()
