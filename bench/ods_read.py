#!/usr/bin/env python3
"""Reads the cells of an .ods list's first table with the standard library
alone (zipfile and xml.etree's streaming parser): value or text of every cell,
repeated rows and cells honoured. The yardstick for the .ods reader."""
import sys
import zipfile
import xml.etree.ElementTree as ET

TABLE = "{urn:oasis:names:tc:opendocument:xmlns:table:1.0}"
OFFICE = "{urn:oasis:names:tc:opendocument:xmlns:office:1.0}"
TEXT = "{urn:oasis:names:tc:opendocument:xmlns:text:1.0}"


def cell_value(cell):
    kind = cell.get(OFFICE + "value-type")
    if kind in ("float", "percentage", "currency"):
        return float(cell.get(OFFICE + "value"))
    if kind == "date":
        return cell.get(OFFICE + "date-value")
    if kind == "string":
        return "\n".join("".join(p.itertext()) for p in cell.iter(TEXT + "p"))
    return None


def main():
    rows = 0
    cells = 0
    with zipfile.ZipFile(sys.argv[1]) as z, z.open("content.xml") as content:
        for event, element in ET.iterparse(content, events=("end",)):
            if element.tag != TABLE + "table-row":
                if element.tag == TABLE + "table":
                    break  # only the first table
                continue
            values = []
            for cell in element:
                repeat = int(cell.get(TABLE + "number-columns-repeated", "1"))
                value = cell_value(cell)
                if value is not None:
                    values.extend([value] * repeat)
            if values:
                repeat = int(element.get(TABLE + "number-rows-repeated", "1"))
                rows += repeat
                cells += len(values) * repeat
            element.clear()
    print(rows, "rows", cells, "cells")


main()
