#!/usr/bin/env python3
"""Writes a spreadsheet payee list of N rows below a header row.

Usage: gen_sheet_lists.py ROWS OUT.xlsx|OUT.xls
  .xlsx is written by xlsxwriter with a shared string table, as Excel writes it;
  .xls by xlwt (BIFF8, at most 65,535 rows below the header).
TINs come as numbers, as hyphenated EINs and SSNs, and as digit texts, with
the faults the passes look for; names repeat now and then, as they do in
real lists.
"""
import random
import sys

WORDS = ["ACME", "NORTHWIND", "CONTOSO", "FABRIKAM", "TRADERS", "SUPPLY", "LLC", "INC.",
         "O'BRIEN", "SMITH-JONES", "HOLDINGS", "PLUMBING", "&", "SONS", "CAFÉ", "CONSULTING",
         "GROUP", "PAYROLL", "SERVICES", "JANE", "ROE", "JOHN", "DOE"]


def rows(count):
    rng = random.Random(20240305)
    for i in range(count):
        kind = rng.random()
        number = rng.randrange(1, 10**9)
        if kind < 0.60:
            tin = number                                  # a number cell
        elif kind < 0.75:
            tin = "%02d-%07d" % divmod(number, 10**7)     # EIN text
        elif kind < 0.90:
            tin = "%03d-%02d-%04d" % (number // 10**6, number // 10**4 % 100, number % 10**4)
        elif kind < 0.99:
            tin = "%09d" % number                         # digits as text
        else:
            tin = ""                                      # empty
        name = " ".join(rng.choice(WORDS) for _ in range(rng.randrange(1, 5)))
        if rng.random() < 0.02:
            name = "  " + name + "  "
        yield tin, "%s %d" % (name, i % 5000)


def write_xlsx(count, out):
    import xlsxwriter
    wb = xlsxwriter.Workbook(out)
    ws = wb.add_worksheet("Payees")
    ws.write_row(0, 0, ["TIN", "Name"])
    for r, (tin, name) in enumerate(rows(count), start=1):
        if isinstance(tin, int):
            ws.write_number(r, 0, tin)
        elif tin:
            ws.write_string(r, 0, tin)
        ws.write_string(r, 1, name)
    wb.close()


def write_xls(count, out):
    import xlwt
    if count > 65535:
        raise SystemExit("an .xls sheet holds at most 65,535 rows below its header")
    wb = xlwt.Workbook(encoding="utf-8")
    ws = wb.add_sheet("Payees")
    ws.write(0, 0, "TIN")
    ws.write(0, 1, "Name")
    for r, (tin, name) in enumerate(rows(count), start=1):
        if tin != "":
            ws.write(r, 0, tin)
        ws.write(r, 1, name)
    wb.save(out)


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    count, out = int(sys.argv[1]), sys.argv[2]
    if out.endswith(".xlsx"):
        write_xlsx(count, out)
    elif out.endswith(".xls"):
        write_xls(count, out)
    else:
        raise SystemExit("OUT must end in .xlsx or .xls")


if __name__ == "__main__":
    main()
