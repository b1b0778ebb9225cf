#!/usr/bin/python3
"""Reads a results workbook with openpyxl and checks it cell by cell.

Usage: check_workbook.py WORKBOOK EXPECTED.json

EXPECTED.json is an object:
  "rows": the data rows of the results sheet, each a list of seven cells,
      null for no cell or the cell's text: columns A to E (E, the account
      number, makes the sheet's fifth column when any row has one), then,
      joined to a list, G (the list's line) and H (the name in the list).
      Column F, the next step, follows from D's code.
  "version": Kestrin's version, which the summary names.
  "results_files": the paths of the results files converted, in order, or
      null when they no longer hold what was converted: their size, SHA-256
      and modification time are then only checked for their form.
  "list": null, or the payee list joined: "path", "rows", "not_sent",
      "without_result", "lines_without_list_row", and "follow_up", the rows
      the "Follow-up" sheet lists for it after the results lines, each as
      [code text, TIN, name, account, next step, list line].
The header row, fills, fonts, widths, hidden columns, frozen header,
autofilter and print settings are checked against the conversion's fixed
layout; the "Follow-up" sheet against the rows of codes 1 to 5; the
"Summary" sheet and its chart against the codes the rows carry and the files
converted. Prints every difference and exits 1 on any.
"""

import datetime
import hashlib
import json
import os
import re
import sys
import time
import zipfile

import openpyxl

SHEET = "TIN Matching Results"
FOLLOW_UP = "Follow-up"
SUMMARY = "Summary"
HEADER = ["TYPE", "TIN", "NAME", "BULK TIN RESULT", "ACCOUNT", "NEXT STEP", "LIST LINE",
          "NAME IN LIST"]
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
NEXT_STEPS = [
    "Matched: nothing to do",
    "Check the TIN: missing or not nine digits (a lost leading zero?)",
    "TIN never issued: ask the payee for a corrected W-9",
    "Name and TIN do not match: check the legal name (not a DBA) and the name order, or ask "
    "for a W-9",
    "Invalid request: check the line's characters and send it again",
    "Duplicate request: use the answer to the first one",
    "Matched as an SSN: use that type (2)",
    "Matched as an EIN: use that type (1)",
    "Matched as both an SSN and an EIN: nothing to do",
]
# Column widths in characters; the file holds them with the 0.7109375 of cell
# padding every xlsx writer adds. A fits "UNKNOWN", D the longest description,
# E an account number of 20 characters, F the longest next step.
WIDTHS = {"A": 10, "B": 12, "C": 50, "D": max(len(d) for d in DESCRIPTIONS) + 2, "E": 22,
          "F": max(len(s) for s in NEXT_STEPS) + 2, "G": 10, "H": 50}
FOLLOW_UP_HEADER = ["CODE", "TIN", "NAME", "ACCOUNT", "NEXT STEP", "RESULTS ROW", "LIST LINE"]
FOLLOW_UP_WIDTHS = {"A": 10, "B": 12, "C": 50, "D": 22, "E": WIDTHS["F"], "F": 14, "G": 12}
PADDING = 0.7109375
RED, GREEN, YELLOW, WHITE = "FFFF0000", "FF00FF00", "FFFFFF00", "FFFFFFFF"
FILL_BY_CODE = {"0": GREEN, "1": RED, "2": RED, "3": RED, "4": RED, "5": RED,
                "6": YELLOW, "7": YELLOW, "8": YELLOW}
TIME_TEXT = re.compile(r"^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d UTC[+-]\d\d:\d\d$")


def font_rgb(cell):
    colour = cell.font.color
    if colour is None or colour.type != "rgb":
        return None
    return colour.rgb


def fill_of(cell):
    return cell.fill.fgColor.rgb if cell.fill.fill_type == "solid" else None


def check_printing(sheet, one_page):
    """Landscape, one page wide with the header on every page, or one page."""
    problems = []
    setup = sheet.page_setup
    if setup.orientation != "landscape":
        problems.append("%s prints %r, expected landscape" % (sheet.title, setup.orientation))
    if not sheet.sheet_properties.pageSetUpPr or not sheet.sheet_properties.pageSetUpPr.fitToPage:
        problems.append("%s is not fitted to its pages" % sheet.title)
    want = (1, 1) if one_page else (1, 0)
    got = (int(setup.fitToWidth if setup.fitToWidth is not None else 1),
           int(setup.fitToHeight if setup.fitToHeight is not None else 1))
    if got != want:
        problems.append("%s fits %r pages (wide, tall), expected %r" % (sheet.title, got, want))
    titles = None if one_page else "$1:$1"
    if sheet.print_title_rows != titles and not (titles and sheet.print_title_rows == "1:1"):
        problems.append("%s repeats rows %r, expected %r" % (sheet.title, sheet.print_title_rows,
                                                               titles))
    return problems


def check_widths(sheet, widths, text_columns):
    problems = []
    for column, width in widths.items():
        got = sheet.column_dimensions[column].width
        if abs(got - (width + PADDING)) > 1e-9:
            problems.append("%s column %s width %r, expected %r"
                            % (sheet.title, column, got, width + PADDING))
    # What a clerk types into the TIN, name and account columns stays text.
    for column in text_columns:
        got = sheet.column_dimensions[column].number_format
        if got != "@":
            problems.append("%s column %s number format %r, expected text (@)"
                            % (sheet.title, column, got))
    return problems


def check(path, expected):
    expected_rows = expected["rows"]
    joined = expected.get("list") is not None
    problems = []
    workbook = openpyxl.load_workbook(path)
    if workbook.sheetnames != [SHEET, FOLLOW_UP, SUMMARY]:
        return ["sheets %r, expected [%r, %r, %r]" % (workbook.sheetnames, SHEET, FOLLOW_UP,
                                                      SUMMARY)]
    sheet = workbook[SHEET]
    accounts = any(len(row) > 4 and row[4] is not None for row in expected_rows)
    last = "H" if joined else "F"
    columns = 8 if joined else 6
    if sheet.freeze_panes != "A2":
        problems.append("frozen at %r, expected the header row (A2)" % sheet.freeze_panes)
    want_filter = "A1:%s%d" % (last, len(expected_rows) + 1)
    if sheet.auto_filter.ref != want_filter:
        problems.append("autofilter %r, expected %r" % (sheet.auto_filter.ref, want_filter))
    # Without account numbers, E stays empty and hidden: F keeps its letter.
    if bool(sheet.column_dimensions["E"].hidden) == accounts:
        problems.append("column E hidden is %r with account numbers %r"
                        % (sheet.column_dimensions["E"].hidden, accounts))
    widths = {c: w for c, w in WIDTHS.items() if c <= last}
    problems += check_widths(sheet, widths, ["B", "C", "E"] + (["H"] if joined else []))
    problems += check_printing(sheet, False)

    header = [h if accounts or c != 4 else None for c, h in enumerate(HEADER[:columns])]
    rows = [header]
    for row in expected_rows:
        row = list(row) + [None] * (7 - len(row))
        code = row[3][0] if row[3] is not None else None
        cells = row[:5] + [NEXT_STEPS[int(code)] if code is not None else None]
        if joined:
            cells += [int(row[5]) if row[5] is not None else None, row[6]]
        rows.append(cells)
    if sheet.max_row != len(rows):
        problems.append("%d rows, expected %d" % (sheet.max_row, len(rows)))
    if sheet.max_column > columns:
        problems.append("%d columns, expected at most %d" % (sheet.max_column, columns))

    for r, want_row in enumerate(rows, start=1):
        for c, want in enumerate(want_row, start=1):
            cell = sheet.cell(row=r, column=c)
            where = cell.coordinate
            if want is None:
                if cell.value is not None:
                    problems.append("%s holds %r, expected no cell" % (where, cell.value))
                continue
            text_column = r > 1 and c in (2, 3, 5, 8)
            if text_column and cell.number_format != "@":
                problems.append("%s number format %r, expected text (@)" % (where, cell.number_format))
            if want == "" and text_column:
                # An empty TIN or name is a blank cell formatted as text.
                if cell.value is not None:
                    problems.append("%s holds %r, expected a blank text cell" % (where, cell.value))
                continue
            if isinstance(want, int):
                if cell.data_type != "n" or cell.value != want:
                    problems.append("%s is %r, expected the number %r" % (where, cell.value, want))
                continue
            if cell.data_type != "s" or cell.value != want:
                problems.append("%s is %r (type %s), expected text %r"
                                % (where, cell.value, cell.data_type, want))
                continue
            bold = bool(cell.font.b)
            if bold != (r == 1):
                problems.append("%s bold is %s" % (where, bold))
            if cell.fill.fill_type not in (None, "solid"):
                problems.append("%s fill pattern %r" % (where, cell.fill.fill_type))
            want_fill = FILL_BY_CODE[want[0]] if r > 1 and c == 4 else None
            if fill_of(cell) != want_fill:
                problems.append("%s fill %r, expected %r" % (where, fill_of(cell), want_fill))
            want_font = WHITE if want_fill == RED else None
            if font_rgb(cell) != want_font:
                problems.append("%s font colour %r, expected %r" % (where, font_rgb(cell), want_font))
    problems += check_follow_up(workbook[FOLLOW_UP], expected_rows, expected.get("list"))
    problems += check_summary(workbook[SUMMARY], expected)
    problems += check_chart(path, expected_rows)
    return problems


def check_follow_up(sheet, expected_rows, joined):
    """Codes 1 to 5 in code order, then the list's rows not sent or not answered."""
    problems = []
    columns = 7 if joined else 6
    want = [FOLLOW_UP_HEADER[:columns]]
    for code in "12345":
        for index, row in enumerate(expected_rows):
            row = list(row) + [None] * (7 - len(row))
            if row[3] is None or row[3][0] != code:
                continue
            line = [int(code), row[1] or None, row[2] or None, row[4], NEXT_STEPS[int(code)],
                    index + 2]
            if joined:
                line.append(int(row[5]) if row[5] is not None else None)
            want.append(line)
    if joined:
        for code_text, tin, name, account, step, list_line in joined["follow_up"]:
            want.append([code_text, tin or None, name or None, account or None, step, None,
                         list_line])
    if len(want) == 1:
        message = ("Nothing to follow up: no line has a code 1 to 5, and every row of the list "
                   "was sent and answered." if joined else
                   "Nothing to follow up: no line has a code 1 to 5.")
        want.append([message] + [None] * (columns - 1))
    got = [list(row) for row in sheet.iter_rows(min_row=1, max_col=columns, values_only=True)]
    if got != want:
        problems.append("follow-up rows %r, expected %r" % (got, want))
    for r in range(2, len(want) + 1):
        cell = sheet.cell(row=r, column=1)
        want_fill = RED if isinstance(cell.value, int) else None
        if fill_of(cell) != want_fill:
            problems.append("follow-up %s fill %r, expected %r"
                            % (cell.coordinate, fill_of(cell), want_fill))
        for c in (2, 3, 4):
            if sheet.cell(row=r, column=c).value is not None and \
                    sheet.cell(row=r, column=c).number_format != "@":
                problems.append("follow-up %s is not formatted as text"
                                % sheet.cell(row=r, column=c).coordinate)
    if [cell.value for cell in sheet[1]][:columns] != FOLLOW_UP_HEADER[:columns] or \
            not all(cell.font.b for cell in sheet[1][:columns]):
        problems.append("follow-up header %r" % [cell.value for cell in sheet[1]])
    if sheet.freeze_panes != "A2":
        problems.append("follow-up frozen at %r" % sheet.freeze_panes)
    last = "G" if joined else "F"
    if sheet.auto_filter.ref != "A1:%s%d" % (last, len(want)):
        problems.append("follow-up autofilter %r" % sheet.auto_filter.ref)
    widths = {c: w for c, w in FOLLOW_UP_WIDTHS.items() if c <= last}
    problems += check_widths(sheet, widths, ["B", "C", "D"])
    problems += check_printing(sheet, False)
    return problems


def local_time_text(seconds):
    """The local clock at `seconds` since the epoch, with its offset from UTC."""
    local = datetime.datetime.fromtimestamp(int(seconds)).astimezone()
    offset = local.utcoffset().total_seconds() // 60
    sign = "-" if offset < 0 else "+"
    offset = abs(int(offset))
    return local.strftime("%Y-%m-%d %H:%M:%S") + " UTC%s%02d:%02d" % (sign, offset // 60,
                                                                      offset % 60)


def sha256_of(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def check_summary(sheet, expected):
    """The summary's counts, shares and match rate from the expected rows,
    then the facts of the files converted."""
    expected_rows = expected["rows"]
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

    got = [tuple(row) for row in sheet.iter_rows(min_row=1, max_row=14, max_col=4,
                                                 values_only=True)]
    if got != want:
        problems.append("summary rows %r, expected %r" % (got, want))
    for row in range(2, 11):
        cell = sheet.cell(row=row, column=2)
        if fill_of(cell) != FILL_BY_CODE[str(row - 2)]:
            problems.append("summary %s fill %r" % (cell.coordinate, fill_of(cell)))
        share_cell = sheet.cell(row=row, column=4)
        if share_cell.value is not None and share_cell.number_format != "0.0%":
            problems.append("summary %s format %r" % (share_cell.coordinate, share_cell.number_format))

    facts = [tuple(row) for row in sheet.iter_rows(min_row=16, max_col=3, values_only=True)]
    problems += check_facts(facts, expected)
    problems += check_printing(sheet, True)
    return problems


def check_facts(facts, expected):
    """Label, value: each results file, when it was converted, by which
    Kestrin, and the list joined."""
    problems = []
    want = []
    files = expected.get("results_files")
    got_files = [row for row in facts if row[0] and str(row[0]).startswith("Results file")]
    parts = len(files) if files is not None else len(got_files)
    index = 0
    for part in range(parts):
        label = "Results file" if parts == 1 else "Results file %d of %d" % (part + 1, parts)
        if files is not None:
            path = files[part]
            want += [(label, path, None), ("Size (bytes)", os.path.getsize(path), None),
                     ("SHA-256", sha256_of(path), None),
                     ("Modified", local_time_text(os.stat(path).st_mtime), None)]
        else:
            block = facts[index:index + 4]
            ok = (len(block) == 4 and block[0][0] == label and isinstance(block[1][1], int)
                  and re.fullmatch(r"[0-9a-f]{64}", str(block[2][1]))
                  and TIME_TEXT.match(str(block[3][1])))
            if not ok:
                problems.append("results file facts %r" % (block,))
            want += block
        index += 4
    converted = facts[index][1] if len(facts) > index else None
    if not TIME_TEXT.match(str(converted)):
        problems.append("converted %r" % (converted,))
    else:
        when = time.mktime(time.strptime(converted[:19], "%Y-%m-%d %H:%M:%S"))
        if abs(when - time.time()) > 3600:
            problems.append("converted at %r, not now" % converted)
    want.append(("Converted", converted, None))
    want.append(("Made by", "Kestrin " + expected["version"], None))
    joined = expected.get("list")
    if joined is not None:
        want.append((None, None, None))
        want += [("Payee list", joined["path"], None),
                 ("List SHA-256", sha256_of(joined["path"]), None),
                 ("List rows", joined["rows"], None),
                 ("Rows not sent", joined["not_sent"], None),
                 ("Rows sent, no result", joined["without_result"], None),
                 ("Lines without a list row", joined["lines_without_list_row"], None)]
    if facts != want:
        problems.append("summary facts %r, expected %r" % (facts, want))
    return problems


def check_chart(path, expected_rows):
    """One column chart of Summary!C2:C10 by code, each bar in its code's
    colour, on an axis of whole lines from 0."""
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
    value_axis = xml[xml.find("<c:valAx>"):xml.find("</c:valAx>")]
    unit = re.search(r'<c:majorUnit val="([^"]+)"/>', value_axis)
    if unit is None or float(unit.group(1)) < 1 or float(unit.group(1)) != int(float(unit.group(1))):
        problems.append("the value axis steps by %r, not whole lines" % (unit and unit.group(1)))
    else:
        most = max([sum(1 for r in expected_rows if r[3] is not None and r[3][0] == str(c))
                    for c in range(9)])
        if most / float(unit.group(1)) > 10:
            problems.append("the value axis has over ten steps of %s to %d" % (unit.group(1), most))
    if '<c:min val="0"/>' not in value_axis:
        problems.append("the value axis does not start at 0")
    return problems


def main():
    with open(sys.argv[2], encoding="utf-8") as expected_file:
        expected = json.load(expected_file)
    problems = check(sys.argv[1], expected)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
