#!/usr/bin/env python3
"""Writes a payee list as an accounting program exports it: two title rows,
then a header row of twenty columns, the TIN, the name and the account number
among them, and ROWS payees below it.

Usage: gen_exports.py ROWS OUT.xlsx|OUT.csv [--styled]
  .xlsx is written by xlsxwriter with a shared string table, as Excel writes it;
  .csv by the csv module. --styled gives every cell of the twenty columns a
  border down to the last payee, as a report writer formats its table, so the
  rows hold a cell in every column even where it is empty.
"""
import csv
import random
import sys

HEADER = ["Vendor ID", "Status", "Vendor Name", "Contact", "Address 1", "Address 2", "City",
          "State", "Zip", "Phone", "Email", "Terms", "Tax ID", "TIN Type", "1099 Box", "Balance",
          "Created", "Notes", "Currency", "Country"]
WORDS = ["ACME", "NORTHWIND", "CONTOSO", "FABRIKAM", "TRADERS", "SUPPLY", "LLC", "INC",
         "HOLDINGS", "PLUMBING", "SONS", "CONSULTING", "GROUP", "JANE", "ROE", "JOHN", "DOE"]


def rows(count):
    rng = random.Random(20250115)
    for i in range(count):
        number = rng.randrange(1, 10**9)
        tin = "%02d-%07d" % divmod(number, 10**7) if rng.random() < 0.5 else "%09d" % number
        name = " ".join(rng.choice(WORDS) for _ in range(rng.randrange(1, 5)))
        yield ["V%06d" % i, "Active", "%s %d" % (name, i % 5000), "Pat Lee",
               "%d Main St" % rng.randrange(1, 9999), "" if rng.random() < 0.7 else "Suite 5",
               "Springfield", "IL", "%05d" % rng.randrange(100000), "555-0100",
               "ap%d@example.com" % i, "Net 30", tin, rng.choice(["EIN", "SSN", ""]), "NEC",
               "%.2f" % (rng.random() * 10000), "01/15/2025", "" if rng.random() < 0.9 else "x",
               "USD", "US"]


def main():
    if len(sys.argv) < 3:
        raise SystemExit(__doc__)
    count, out = int(sys.argv[1]), sys.argv[2]
    styled = "--styled" in sys.argv[3:]
    if out.endswith(".csv"):
        with open(out, "w", newline="", encoding="utf-8") as f:
            writer = csv.writer(f)
            writer.writerow(["Vendor list for 1099 filing"])
            writer.writerow(["Printed 01/15/2025"])
            writer.writerow(HEADER)
            writer.writerows(rows(count))
        return
    import xlsxwriter
    wb = xlsxwriter.Workbook(out)
    ws = wb.add_worksheet("Vendors")
    border = wb.add_format({"border": 1}) if styled else None
    ws.write_string(0, 0, "Vendor list for 1099 filing")
    ws.write_string(1, 0, "Printed 01/15/2025")
    ws.write_row(2, 0, HEADER)
    for r, cells in enumerate(rows(count), start=3):
        for c, value in enumerate(cells):
            if value:
                ws.write_string(r, c, value, border)
            elif styled:
                ws.write_blank(r, c, None, border)
    wb.close()


if __name__ == "__main__":
    main()
