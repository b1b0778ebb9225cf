#!/usr/bin/python3
"""The reference for the results benchmark: Python XlsxWriter in its
constant_memory mode building the same workbook as `kestrin-cli convert`
(same sheet, header, widths, formats and cells, lines cut by the same rules).

Usage: xlsxwriter_results.py RESULTS OUTPUT.xlsx
"""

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


def main():
    workbook = xlsxwriter.Workbook(sys.argv[2], {"constant_memory": True, "strings_to_formulas": False,
                                                 "strings_to_numbers": False, "strings_to_urls": False})
    header = workbook.add_format({"bold": True})
    formats = {
        "red": workbook.add_format({"pattern": 1, "bg_color": "#FF0000", "font_color": "#FFFFFF"}),
        "green": workbook.add_format({"pattern": 1, "bg_color": "#00FF00"}),
        "yellow": workbook.add_format({"pattern": 1, "bg_color": "#FFFF00"}),
    }
    sheet = workbook.add_worksheet("TIN Matching Results")
    for column, width in enumerate([5, 12, 50, 55]):
        sheet.set_column(column, column, width)
    for column, text in enumerate(["TYPE", "TIN", "NAME", "BULK TIN RESULT"]):
        sheet.write_string(0, column, text, header)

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
            sheet.write_string(row, 1, tin_field(line))
            name, code = name_and_code(line)
            sheet.write_string(row, 2, name)
            if len(code) == 1 and "0" <= code <= "8":
                text, fill = CODES[int(code)]
                sheet.write_string(row, 3, text, formats[fill])
            row += 1
    workbook.close()


if __name__ == "__main__":
    main()
