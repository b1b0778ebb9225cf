#!/usr/bin/env python3
"""Writes an .xlsx whose formatting reaches the sheet's last row, 1,048,576.

Usage: gen_styled_rows.py rows|cells OUT.xlsx
  rows:  a header and one payee, then every row below styled (<row s="1"
         customFormat="1"/>) but holding no cell, as a whole-sheet format
         leaves them; the end row stays 2.
  cells: a header and one payee, then a formatted blank cell (<c s="1"/>) in
         column A of every row down to 1,048,576: a million rows that count.
The zip is written directly, as a spreadsheet program writes it.
"""
import sys
import zipfile

LAST_ROW = 1048576
MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PKG = "http://schemas.openxmlformats.org/package/2006/relationships"


def sheet_rows(kind):
    yield ('<row r="1"><c r="A1" t="inlineStr"><is><t>TIN</t></is></c>'
           '<c r="B1" t="inlineStr"><is><t>Name</t></is></c></row>')
    yield '<row r="2"><c r="A2"><v>101010101</v></c><c r="B2" t="inlineStr"><is><t>ACME</t></is></c></row>'
    for r in range(3, LAST_ROW + 1):
        if kind == "rows":
            yield '<row r="%d" s="1" customFormat="1"/>' % r
        else:
            yield '<row r="%d"><c r="A%d" s="1"/></row>' % (r, r)


def main():
    kind, out = sys.argv[1], sys.argv[2]
    if kind not in ("rows", "cells"):
        raise SystemExit(__doc__)
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml",
                   '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
                   '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
                   '<Default Extension="xml" ContentType="application/xml"/></Types>')
        z.writestr("_rels/.rels",
                   '<Relationships xmlns="%s"><Relationship Id="rId1" Type="%s/officeDocument" '
                   'Target="xl/workbook.xml"/></Relationships>' % (PKG, REL))
        z.writestr("xl/workbook.xml",
                   '<workbook xmlns="%s" xmlns:r="%s"><sheets><sheet name="S" sheetId="1" r:id="rId1"/>'
                   '</sheets></workbook>' % (MAIN, REL))
        z.writestr("xl/_rels/workbook.xml.rels",
                   '<Relationships xmlns="%s"><Relationship Id="rId1" Type="%s/worksheet" '
                   'Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Type="%s/styles" '
                   'Target="styles.xml"/></Relationships>' % (PKG, REL, REL))
        z.writestr("xl/styles.xml",
                   '<styleSheet xmlns="%s"><cellXfs count="2"><xf numFmtId="0"/>'
                   '<xf numFmtId="0" fillId="1" applyFill="1"/></cellXfs></styleSheet>' % MAIN)
        with z.open("xl/worksheets/sheet1.xml", "w") as sheet:
            sheet.write(('<worksheet xmlns="%s"><sheetData>' % MAIN).encode())
            chunk = []
            for row in sheet_rows(kind):
                chunk.append(row)
                if len(chunk) == 65536:
                    sheet.write("".join(chunk).encode())
                    chunk = []
            sheet.write(("".join(chunk) + "</sheetData></worksheet>").encode())


if __name__ == "__main__":
    main()
