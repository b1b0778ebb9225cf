#!/usr/bin/python3
"""Reads a results workbook with openpyxl and checks it cell by cell.

Usage: check_workbook.py WORKBOOK EXPECTED.json

EXPECTED.json is a list of data rows, each a list of four cells: null for no
cell, or the cell's text. The header row, fills, fonts and widths are checked
against the conversion's fixed layout. Prints every difference and exits 1 on
any.
"""

import json
import sys

import openpyxl

SHEET = "TIN Matching Results"
HEADER = ["TYPE", "TIN", "NAME", "BULK TIN RESULT"]
# Column widths in characters; the file holds them with the 0.7109375 of cell
# padding every xlsx writer adds.
WIDTHS = {"A": 5, "B": 12, "C": 50, "D": 55}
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
    if workbook.sheetnames != [SHEET]:
        return ["sheets %r, expected [%r]" % (workbook.sheetnames, SHEET)]
    sheet = workbook[SHEET]

    for column, width in WIDTHS.items():
        got = sheet.column_dimensions[column].width
        if abs(got - (width + PADDING)) > 1e-9:
            problems.append("column %s width %r, expected %r" % (column, got, width + PADDING))

    rows = [HEADER] + expected_rows
    if sheet.max_row != len(rows):
        problems.append("%d rows, expected %d" % (sheet.max_row, len(rows)))
    if sheet.max_column > 4:
        problems.append("%d columns, expected at most 4" % sheet.max_column)

    for r, expected in enumerate(rows, start=1):
        for c, want in enumerate(expected, start=1):
            cell = sheet.cell(row=r, column=c)
            where = cell.coordinate
            if want is None:
                if cell.value is not None:
                    problems.append("%s holds %r, expected no cell" % (where, cell.value))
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
