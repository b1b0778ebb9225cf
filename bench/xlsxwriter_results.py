#!/usr/bin/python3
"""The reference for the results benchmark: Python XlsxWriter in its
constant_memory mode building the same workbook as `kestrin-cli convert`
(same sheet, header, widths, frozen header, filter, formats and cells, the
next step of each code, lines cut by the same rules, the same follow-up
sheet, and the same summary sheet with its chart and the results file's
facts, each sheet printing as Kestrin's does).

Usage: xlsxwriter_results.py RESULTS OUTPUT.xlsx
"""

import datetime
import hashlib
import os
import sys

import xlsxwriter

TYPES = {"1": "EIN", "2": "SSN", "3": "UNKNOWN"}
CODES = [
    ("0: TIN and Name combination matches IRS records.", "green"),
    ("1: TIN was missing or TIN not 9-digit numeric.", "red"),
    ("2: TIN entered is not currently issued.", "red"),
    ("3: TIN and Name combination does not match IRS records.", "red"),
    ("4: Invalid TIN Matching request (i.e., contains alphas, special characters)", "red"),
    ("5: Duplicate TIN Matching request.", "red"),
    ("6: TIN and Name combination matches IRS SSN records.", "yellow"),
    ("7: TIN and Name combination matches IRS EIN records.", "yellow"),
    ("8: TIN and Name combination matches IRS SSN and EIN records.", "yellow"),
]


def tin_field(line):
    opening = closing = 0
    for i, c in enumerate(line):
        if c != ";":
            continue
        if opening == 0 and closing == 0:
            opening = i
        elif opening != 0 and closing == 0:
            closing = i
            break
    return line[opening + 1:closing] if closing > opening + 1 else ""


def find(line, after):
    start = after + 1
    return line.find(";", start) if start < len(line) else -1


def name_and_code(line):
    p1 = find(line, -1)
    p2 = find(line, p1)
    p3 = find(line, p2)
    code = line if p3 == -1 else line[p3 + 1:]
    before = "" if p3 == -1 else line[:p3]
    name = before if p2 == -1 else before[p2 + 1:]
    return name, code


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
FILLS = {"red": "#FF0000", "green": "#00FF00", "yellow": "#FFFF00"}
MATCHES = (0, 6, 7, 8)


def print_wide(sheet):
    sheet.set_landscape()
    sheet.fit_to_pages(1, 0)
    sheet.repeat_rows(0)


def local_time_text(when):
    local = datetime.datetime.fromtimestamp(int(when)).astimezone()
    offset = int(local.utcoffset().total_seconds() // 60)
    return local.strftime("%Y-%m-%d %H:%M:%S") + " UTC%s%02d:%02d" % (
        "-" if offset < 0 else "+", abs(offset) // 60, abs(offset) % 60)


def add_follow_up(workbook, header, text, formats, follow_up):
    sheet = workbook.add_worksheet("Follow-up")
    for column, width in enumerate([10, 12, 50, 22, max(len(s) for s in NEXT_STEPS) + 2, 14]):
        sheet.set_column(column, column, width, text if column in (1, 2, 3) else None)
    for column, title in enumerate(["CODE", "TIN", "NAME", "ACCOUNT", "NEXT STEP", "RESULTS ROW"]):
        sheet.write_string(0, column, title, header)
    row = 0
    for code in range(1, 6):
        for sheet_row, tin, name in follow_up[code]:
            row += 1
            sheet.write_number(row, 0, code, formats["red"])
            sheet.write_string(row, 1, tin, text)
            sheet.write_string(row, 2, name, text)
            sheet.write_string(row, 4, NEXT_STEPS[code])
            sheet.write_number(row, 5, sheet_row)
    if row == 0:
        row += 1
        sheet.write_string(row, 0, "Nothing to follow up: no line has a code 1 to 5.")
    sheet.freeze_panes(1, 0)
    sheet.autofilter(0, 0, row, 5)
    print_wide(sheet)


def add_summary(workbook, header, lines_by_code, without_code, lines, results_path):
    share = workbook.add_format({"num_format": "0.0%"})
    fills = [workbook.add_format({"pattern": 1, "bg_color": FILLS[fill]}) for _, fill in CODES]
    sheet = workbook.add_worksheet("Summary")
    sheet.set_column(0, 0, 26)
    sheet.set_column(1, 1, max(len(text) for text, _ in CODES) + 2)
    sheet.set_column(2, 3, 10)
    for column, text in enumerate(["Code", "Description", "Lines", "Share"]):
        sheet.write_string(0, column, text, header)

    def lines_and_share(row, count):
        sheet.write_number(row, 2, count)
        if lines:
            sheet.write_number(row, 3, count / lines, share)

    for code, (text, _) in enumerate(CODES):
        sheet.write_number(code + 1, 0, code)
        sheet.write_string(code + 1, 1, text, fills[code])
        lines_and_share(code + 1, lines_by_code[code])
    sheet.write_string(10, 1, "No result code")
    lines_and_share(10, without_code)
    sheet.write_string(11, 1, "All lines", header)
    lines_and_share(11, lines)
    sheet.write_string(13, 0, "Match rate", header)
    sheet.write_string(13, 1, "Codes 0, 6, 7 and 8 over all lines")
    lines_and_share(13, sum(lines_by_code[code] for code in MATCHES))
    count = workbook.add_format({"num_format": "#,##0", "align": "left"})
    with open(results_path, "rb") as results:
        sha256 = hashlib.file_digest(results, "sha256").hexdigest() if hasattr(
            hashlib, "file_digest") else hashlib.sha256(results.read()).hexdigest()
    facts = [("Results file", os.path.abspath(results_path)),
             ("Size (bytes)", os.path.getsize(results_path)), ("SHA-256", sha256),
             ("Modified", local_time_text(os.stat(results_path).st_mtime)),
             ("Converted", local_time_text(datetime.datetime.now().timestamp())),
             ("Made by", "Kestrin")]
    for row, (label, value) in enumerate(facts, start=15):
        sheet.write_string(row, 0, label, header)
        if isinstance(value, int):
            sheet.write_number(row, 1, value, count)
        else:
            sheet.write_string(row, 1, value)
    sheet.set_landscape()
    sheet.fit_to_pages(1, 1)

    chart = workbook.add_chart({"type": "column"})
    chart.add_series({"name": "Lines", "categories": ["Summary", 1, 0, 9, 0],
                      "values": ["Summary", 1, 2, 9, 2],
                      "points": [{"fill": {"color": FILLS[fill]}} for _, fill in CODES]})
    chart.set_title({"name": "Lines per result code"})
    chart.set_x_axis({"name": "Result code"})
    most = max(lines_by_code)
    step = 1
    k = 0
    while most > 10 * step:
        step *= 2.5 if k % 3 == 1 else 2
        k += 1
    chart.set_y_axis({"name": "Lines", "min": 0, "major_unit": step, "num_format": "#,##0"})
    chart.set_legend({"none": True})
    sheet.insert_chart(1, 5, chart)


def main():
    workbook = xlsxwriter.Workbook(sys.argv[2], {"constant_memory": True, "strings_to_formulas": False,
                                                 "strings_to_numbers": False, "strings_to_urls": False})
    header = workbook.add_format({"bold": True})
    formats = {
        "red": workbook.add_format({"pattern": 1, "bg_color": "#FF0000", "font_color": "#FFFFFF"}),
        "green": workbook.add_format({"pattern": 1, "bg_color": "#00FF00"}),
        "yellow": workbook.add_format({"pattern": 1, "bg_color": "#FFFF00"}),
    }
    text = workbook.add_format({"num_format": "@"})
    sheet = workbook.add_worksheet("TIN Matching Results")
    widths = [10, 12, 50, max(len(t) for t, _ in CODES) + 2, 22, max(len(s) for s in NEXT_STEPS) + 2]
    for column, width in enumerate(widths):
        # E, the account numbers, hidden: these results carry none.
        sheet.set_column(column, column, width, text if column in (1, 2, 4) else None,
                         {"hidden": column == 4})
    sheet.freeze_panes(1, 0)
    print_wide(sheet)
    for column, title in enumerate(["TYPE", "TIN", "NAME", "BULK TIN RESULT"]):
        sheet.write_string(0, column, title, header)
    sheet.write_string(0, 5, "NEXT STEP", header)
    follow_up = {code: [] for code in range(1, 6)}

    lines_by_code = [0] * len(CODES)
    without_code = 0
    with open(sys.argv[1], "rb") as results:
        row = 1
        for raw in results:
            raw = raw.rstrip(b"\n")
            if raw.endswith(b"\r"):
                raw = raw[:-1]
            try:
                line = raw.decode("utf-8")
            except UnicodeDecodeError:
                line = raw.decode("cp1252", errors="replace")
            type_text = TYPES.get(line[:1])
            if type_text:
                sheet.write_string(row, 0, type_text)
            tin = tin_field(line)
            sheet.write_string(row, 1, tin, text)
            name, code = name_and_code(line)
            sheet.write_string(row, 2, name, text)
            if len(code) == 1 and "0" <= code <= "8":
                description, fill = CODES[int(code)]
                sheet.write_string(row, 3, description, formats[fill])
                sheet.write_string(row, 5, NEXT_STEPS[int(code)])
                lines_by_code[int(code)] += 1
                if 1 <= int(code) <= 5:
                    follow_up[int(code)].append((row + 1, tin, name))
            else:
                without_code += 1
            row += 1
    sheet.autofilter(0, 0, row - 1, 5)
    add_follow_up(workbook, header, text, formats, follow_up)
    add_summary(workbook, header, lines_by_code, without_code, row - 1, sys.argv[1])
    workbook.close()


if __name__ == "__main__":
    main()
