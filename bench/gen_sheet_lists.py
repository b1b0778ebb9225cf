#!/usr/bin/env python3
"""Writes a spreadsheet payee list of N rows below a header row.

Usage: gen_sheet_lists.py ROWS OUT.xlsx|OUT.xls|OUT.ods|OUT.csv|OUT.txt
  .xlsx is written by xlsxwriter with a shared string table, as Excel writes it;
  .xls by xlwt (BIFF8, at most 65,535 rows below the header);
  .ods in the shape LibreOffice Calc saves (a content part of rows of cells, the
  sheet's empty rest as one repeated row), with zipfile;
  .csv by the csv module, as spreadsheet programs export it (every TIN a text);
  .txt the same rows as a "TYPE;TIN;NAME;" text list, with no header: the type
  the TIN's hyphens give a sheet's row (1 for one, 2 for two, 3 otherwise),
  the TIN and the name as the .csv has them.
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


ODS_CONTENT_HEAD = (
    '<?xml version="1.0" encoding="UTF-8"?>\n'
    '<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
    'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
    'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" '
    'xmlns:calcext="urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0" '
    'office:version="1.3"><office:body><office:spreadsheet>'
    '<table:table table:name="Payees" table:style-name="ta1">'
    '<table:table-column table:style-name="co1" table:number-columns-repeated="2" '
    'table:default-cell-style-name="Default"/>')


def ods_string(text):
    from xml.sax.saxutils import escape
    text = escape(text)
    # Calc writes a space that would otherwise collapse as <text:s/>.
    if text.startswith(" "):
        text = "<text:s/>" + text[1:]
    text = text.replace("  ", " <text:s/>")
    return ('<table:table-cell office:value-type="string" calcext:value-type="string">'
            '<text:p>%s</text:p></table:table-cell>' % text)


def write_ods(count, out):
    import zipfile
    parts = [ODS_CONTENT_HEAD, "<table:table-row>", ods_string("TIN"), ods_string("Name"),
             "</table:table-row>"]
    for tin, name in rows(count):
        parts.append('<table:table-row table:style-name="ro1">')
        if isinstance(tin, int):
            parts.append('<table:table-cell office:value-type="float" office:value="%d" '
                         'calcext:value-type="float"><text:p>%d</text:p></table:table-cell>'
                         % (tin, tin))
        elif tin:
            parts.append(ods_string(tin))
        else:
            parts.append("<table:table-cell/>")
        parts.append(ods_string(name))
        parts.append("</table:table-row>")
    parts.append('<table:table-row table:style-name="ro1" table:number-rows-repeated="%d">'
                 '<table:table-cell table:number-columns-repeated="2"/></table:table-row>'
                 % (1048576 - count - 1))
    parts.append("</table:table></office:spreadsheet></office:body></office:document-content>")
    manifest = ('<?xml version="1.0" encoding="UTF-8"?>\n<manifest:manifest '
                'xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0" '
                'manifest:version="1.3"><manifest:file-entry manifest:full-path="/" '
                'manifest:media-type="application/vnd.oasis.opendocument.spreadsheet"/>'
                '<manifest:file-entry manifest:full-path="content.xml" '
                'manifest:media-type="text/xml"/></manifest:manifest>')
    with zipfile.ZipFile(out, "w") as z:
        z.writestr("mimetype", "application/vnd.oasis.opendocument.spreadsheet",
                   zipfile.ZIP_STORED)
        z.writestr("content.xml", "".join(parts), zipfile.ZIP_DEFLATED)
        z.writestr("META-INF/manifest.xml", manifest, zipfile.ZIP_DEFLATED)


def write_csv(count, out):
    import csv
    with open(out, "w", newline="", encoding="utf-8") as f:
        writer = csv.writer(f)
        writer.writerow(["TIN", "Name"])
        for tin, name in rows(count):
            writer.writerow([tin, name])


def write_txt(count, out):
    with open(out, "w", newline="", encoding="utf-8") as f:
        for tin, name in rows(count):
            hyphens = str(tin).count("-")
            kind = "1" if hyphens == 1 else "2" if hyphens == 2 else "3"
            f.write("%s;%s;%s;\n" % (kind, tin, name))


def main():
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    count, out = int(sys.argv[1]), sys.argv[2]
    if out.endswith(".xlsx"):
        write_xlsx(count, out)
    elif out.endswith(".xls"):
        write_xls(count, out)
    elif out.endswith(".ods"):
        write_ods(count, out)
    elif out.endswith(".csv"):
        write_csv(count, out)
    elif out.endswith(".txt"):
        write_txt(count, out)
    else:
        raise SystemExit("OUT must end in .xlsx, .xls, .ods, .csv or .txt")


if __name__ == "__main__":
    main()
