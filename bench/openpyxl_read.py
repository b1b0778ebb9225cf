#!/usr/bin/env python3
"""Reads every cell of a workbook's first sheet with openpyxl in read-only
mode, the way a Python tool would load a payee list: the benchmark's yardstick."""
import sys

import openpyxl

wb = openpyxl.load_workbook(sys.argv[1], read_only=True)
count = 0
for row in wb.worksheets[0].iter_rows(values_only=True):
    count += 1
wb.close()
print(count, "rows")
