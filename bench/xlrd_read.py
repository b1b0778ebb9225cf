#!/usr/bin/env python3
"""Reads every cell of an .xls workbook's first sheet with xlrd (Debian's
python3-xlrd), the way a Python tool would load a payee list: the yardstick
for .xls."""
import sys

import xlrd

book = xlrd.open_workbook(sys.argv[1], on_demand=True)
sheet = book.sheet_by_index(0)
count = 0
for r in range(sheet.nrows):
    sheet.row_values(r)
    count += 1
print(count, "rows")
