#!/usr/bin/python3
"""Reads a results workbook with openpyxl and checks it cell by cell.

Usage: check_workbook.py WORKBOOK EXPECTED.json

EXPECTED.json is a list of data rows, each a list of five cells: null for no
cell, or the cell's text. The fifth, the account number, makes the sheet's
fifth column when any row has one. The header row, fills, fonts, widths, frozen header
and autofilter are checked against the conversion's fixed layout, and the
"Summary" sheet and its chart against the codes the rows carry. Prints every
difference and exits 1 on any.
"""

import json
import re
import sys
import zipfile

import openpyxl

SHEET = "TIN Matching Results"
SUMMARY = "Summary"
HEADER = ["TYPE", "TIN", "NAME", "BULK TIN RESULT"]
ACCOUNT_HEADER = "ACCOUNT"
DESCRIPTIONS = [
    "0: TIN and Name combination matches IRS records.",
    "1: TIN was missing or TIN not 9-digit numeric.",
    "2: TIN entered is not currently issued.",
    "3: TIN and Name combination does not match IRS records.",
    "4: Invalid TIN Matching request (i.e., contains alphas, special characters)",
    "5: Duplicate TIN Matching request.",
    "6: TIN and Name combination matches IRS SSN records.",
    "7: TIN and Name combination matches IRS EIN records.",
    "8: TIN and Name combination matches IRS SSN and EIN records.",
]
# Column widths in characters; the file holds them with the 0.7109375 of cell
# padding every xlsx writer adds. A fits "UNKNOWN", D the longest description,
# E an account number of 20 characters.
WIDTHS = {"A": 10, "B": 12, "C": 50, "D": max(len(d) for d in DESCRIPTIONS) + 2}
ACCOUNT_WIDTH = 22
PADDING = 0.7109375
RED, GREEN, YELLOW, WHITE = "FFFF0000", "FF00FF00", "FFFFFF00", "FFFFFFFF"
FILL_BY_CODE = {"0": GREEN, "1": RED, "2": RED, "3": RED, "4": RED, "5": RED,
                "6": YELLOW, "7": YELLOW, "8": YELLOW}


def font_rgb(cell):
    colour = cell.font.color
    if colour is None or colour.type != "rgb":
        return None
    return colour.rgb


def check(path, expected_rows):
    problems = []
    workbook = openpyxl.load_workbook(path)
    if workbook.sheetnames != [SHEET, SUMMARY]:
        return ["sheets %r, expected [%r, %r]" % (workbook.sheetnames, SHEET, SUMMARY)]
    sheet = workbook[SHEET]
    accounts = any(len(row) > 4 and row[4] is not None for row in expected_rows)
    header = HEADER + [ACCOUNT_HEADER] if accounts else HEADER
    widths = dict(WIDTHS, E=ACCOUNT_WIDTH) if accounts else WIDTHS
    last = "E" if accounts else "D"
    if sheet.freeze_panes != "A2":
        problems.append("frozen at %r, expected the header row (A2)" % sheet.freeze_panes)
    want_filter = "A1:%s%d" % (last, len(expected_rows) + 1)
    if sheet.auto_filter.ref != want_filter:
        problems.append("autofilter %r, expected %r" % (sheet.auto_filter.ref, want_filter))

    for column, width in widths.items():
        got = sheet.column_dimensions[column].width
        if abs(got - (width + PADDING)) > 1e-9:
            problems.append("column %s width %r, expected %r" % (column, got, width + PADDING))
    # What a clerk types into the TIN, name and account columns stays text.
    for column in ("B", "C", "E") if accounts else ("B", "C"):
        got = sheet.column_dimensions[column].number_format
        if got != "@":
            problems.append("column %s number format %r, expected text (@)" % (column, got))

    rows = [header] + expected_rows
    if sheet.max_row != len(rows):
        problems.append("%d rows, expected %d" % (sheet.max_row, len(rows)))
    if sheet.max_column > len(header):
        problems.append("%d columns, expected at most %d" % (sheet.max_column, len(header)))

    for r, expected in enumerate(rows, start=1):
        for c, want in enumerate(expected, start=1):
            cell = sheet.cell(row=r, column=c)
            where = cell.coordinate
            if want is None:
                if cell.value is not None:
                    problems.append("%s holds %r, expected no cell" % (where, cell.value))
                continue
            text_column = r > 1 and c in (2, 3, 5)
            if text_column and cell.number_format != "@":
                problems.append("%s number format %r, expected text (@)" % (where, cell.number_format))
            if want == "" and text_column:
                # An empty TIN or name is a blank cell formatted as text.
                if cell.value is not None:
                    problems.append("%s holds %r, expected a blank text cell" % (where, cell.value))
                continue
            if cell.data_type != "s" or cell.value != want:
                problems.append("%s is %r (type %s), expected text %r"
                                % (where, cell.value, cell.data_type, want))
                continue
            bold = bool(cell.font.b)
            if bold != (r == 1):
                problems.append("%s bold is %s" % (where, bold))
            fill = cell.fill.fgColor.rgb if cell.fill.fill_type == "solid" else None
            if cell.fill.fill_type not in (None, "solid"):
                problems.append("%s fill pattern %r" % (where, cell.fill.fill_type))
            want_fill = FILL_BY_CODE[want[0]] if r > 1 and c == 4 else None
            if fill != want_fill:
                problems.append("%s fill %r, expected %r" % (where, fill, want_fill))
            want_font = WHITE if want_fill == RED else None
            if font_rgb(cell) != want_font:
                problems.append("%s font colour %r, expected %r" % (where, font_rgb(cell), want_font))
    problems += check_summary(workbook[SUMMARY], expected_rows)
    problems += check_chart(path)
    return problems


def check_summary(sheet, expected_rows):
    """The summary's counts, shares and match rate, from the expected rows."""
    problems = []
    codes = [row[3][0] if row[3] is not None else None for row in expected_rows]
    total = len(codes)

    def share(lines):
        return lines / total if total else None

    want = [("Code", "Description", "Lines", "Share")]
    for code, description in enumerate(DESCRIPTIONS):
        lines = codes.count(str(code))
        want.append((code, description, lines, share(lines)))
    without = codes.count(None)
    want.append((None, "No result code", without, share(without)))
    want.append((None, "All lines", total, share(total)))
    want.append((None, None, None, None))
    matched = sum(codes.count(c) for c in "0678")
    want.append(("Match rate", "Codes 0, 6, 7 and 8 over all lines", matched, share(matched)))

    got = [tuple(row) for row in sheet.iter_rows(min_row=1, max_col=4, values_only=True)]
    if got != want:
        problems.append("summary rows %r, expected %r" % (got, want))
    for row in range(2, 11):
        cell = sheet.cell(row=row, column=2)
        fill = cell.fill.fgColor.rgb if cell.fill.fill_type == "solid" else None
        if fill != FILL_BY_CODE[str(row - 2)]:
            problems.append("summary %s fill %r" % (cell.coordinate, fill))
        share_cell = sheet.cell(row=row, column=4)
        if share_cell.value is not None and share_cell.number_format != "0.0%":
            problems.append("summary %s format %r" % (share_cell.coordinate, share_cell.number_format))
    return problems


def check_chart(path):
    """One column chart of Summary!C2:C10 by code, each bar in its code's colour."""
    with zipfile.ZipFile(path) as package:
        charts = [n for n in package.namelist() if n.startswith("xl/charts/chart")]
        if len(charts) != 1:
            return ["%d charts, expected 1" % len(charts)]
        xml = package.read(charts[0]).decode("utf-8")
    problems = []
    if '<c:barDir val="col"/>' not in xml:
        problems.append("the chart is not a column chart")
    if "<c:f>Summary!$C$2:$C$10</c:f>" not in xml:
        problems.append("the chart does not plot Summary!C2:C10")
    colours = re.findall(r'<c:dPt><c:idx val="(\d+)"/><c:spPr><a:solidFill><a:srgbClr val="(\w+)"', xml)
    want = [(str(code), FILL_BY_CODE[str(code)][2:]) for code in range(9)]
    if colours != want:
        problems.append("bar colours %r, expected %r" % (colours, want))
    return problems


def main():
    with open(sys.argv[2], encoding="utf-8") as expected_file:
        expected_rows = json.load(expected_file)
    problems = check(sys.argv[1], expected_rows)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
