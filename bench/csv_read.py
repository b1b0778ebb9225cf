#!/usr/bin/env python3
"""Reads every field of a .csv list with Python's csv module (its parser is
written in C): the yardstick for the .csv reader."""
import csv
import sys

rows = 0
with open(sys.argv[1], newline="", encoding="utf-8-sig") as f:
    for row in csv.reader(f):
        rows += 1
print(rows, "rows")
