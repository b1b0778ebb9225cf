#!/usr/bin/env python3
"""Writes the inputs of limits_bench.sh into a folder.

Usage: gen_limits.py FOLDER

Hostile files, small or full of nothing, each of which a reader must refuse
(or read) at once and cheaply:
  huge-tag.xlsx       a 1 MB .xlsx whose sheet inflates to a 1,000 MB tag name
  blanks.xlsx         1,000 MB of blanks between two tags of the sheet
  spaces.ods          an .ods of a few hundred bytes whose one cell claims
                      a thousand million spaces
  huge-string.xlsx    a shared string of 1,000 MB
  empty-strings.xlsx  200 million empty shared strings before the one used
  line.txt            a list whose second line is 1,000 MB long
  padded.xls          a 1,000 MiB compound file: a small workbook stream
                      and 1,000 MiB of another stream
Lists at the documented limits, each of which must be read whole within
1 GB:
  rows-10m.txt        10,000,000 rows of a text list, 470 MiB of text
  text-512m.txt       a text list of 510 MiB of text
  lines-1m.csv        a .csv of 1,048,576 lines and 1 GB (its columns past C
                      not kept)
  rows-1m.xlsx        an .xlsx of 1,048,575 payees with names of 230
                      characters (240 MiB of text kept)
  rows-1m.ods         the same as an .ods
  stream-500m.xls     an .xls whose workbook stream is 500 MiB
  page-128m.xls       a web page "Excel" export of 1,048,575 rows, 128 MiB
Every big part is streamed, never held, so this runs in little memory.
"""
import os
import struct
import sys
import zipfile

MB = 1000 * 1000
MiB = 1 << 20

MAIN = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"
REL = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PKG = "http://schemas.openxmlformats.org/package/2006/relationships"


def repeat(out, unit, total):
    """Writes `unit` over and over until `total` bytes are written."""
    block = unit * max(1, (MiB // len(unit)))
    left = total
    while left > 0:
        piece = block[:left]
        out.write(piece)
        left -= len(piece)


def xlsx(path, sheet_parts, strings_parts=None):
    """An .xlsx whose sheet (and shared strings) are written by the given
    callables, each taking a writable part."""
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED, compresslevel=6) as z:
        z.writestr("[Content_Types].xml",
                   '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>')
        z.writestr("_rels/.rels",
                   '<Relationships xmlns="%s"><Relationship Id="rId1" Type="%s/officeDocument" '
                   'Target="xl/workbook.xml"/></Relationships>' % (PKG, REL))
        z.writestr("xl/workbook.xml",
                   '<workbook xmlns="%s" xmlns:r="%s"><sheets><sheet name="S" sheetId="1" '
                   'r:id="rId1"/></sheets></workbook>' % (MAIN, REL))
        rels = ('<Relationships xmlns="%s"><Relationship Id="rId1" Type="%s/worksheet" '
                'Target="worksheets/sheet1.xml"/>' % (PKG, REL))
        if strings_parts:
            rels += ('<Relationship Id="rId2" Type="%s/sharedStrings" '
                     'Target="sharedStrings.xml"/>' % REL)
        z.writestr("xl/_rels/workbook.xml.rels", rels + "</Relationships>")
        with z.open("xl/worksheets/sheet1.xml", "w", force_zip64=True) as part:
            sheet_parts(part)
        if strings_parts:
            with z.open("xl/sharedStrings.xml", "w", force_zip64=True) as part:
                strings_parts(part)


def header_and(*cells):
    def write(part):
        part.write(('<worksheet xmlns="%s"><sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>'
                    'TIN</t></is></c></row>' % MAIN).encode())
        for cell in cells:
            cell(part)
        part.write(b"</sheetData></worksheet>")
    return write


def hostile(folder):
    def huge_tag(part):
        part.write(b"<row r=\"2\"><c r=\"A2\"><v>101010101</v></c></row><")
        repeat(part, b"x", 1000 * MB)
        part.write(b"/>")
    xlsx(os.path.join(folder, "huge-tag.xlsx"), header_and(huge_tag))

    def blanks(part):
        repeat(part, b" ", 1000 * MB)
    xlsx(os.path.join(folder, "blanks.xlsx"), header_and(blanks))

    with zipfile.ZipFile(os.path.join(folder, "spaces.ods"), "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("mimetype", "application/vnd.oasis.opendocument.spreadsheet")
        z.writestr("content.xml",
                   '<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:'
                   'office:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
                   'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"><office:body>'
                   '<office:spreadsheet><table:table><table:table-row><table:table-cell '
                   'office:value-type="string"><text:p>TIN</text:p></table:table-cell>'
                   '</table:table-row><table:table-row><table:table-cell office:value-type='
                   '"string"><text:p>1<text:s text:c="1073000000"/></text:p></table:table-cell>'
                   '</table:table-row></table:table></office:spreadsheet></office:body>'
                   '</office:document-content>')

    def used_cell(index):
        def write(part):
            part.write(('<row r="2"><c r="A2" t="s"><v>%d</v></c></row>' % index).encode())
        return write

    def huge_string(part):
        part.write(('<sst xmlns="%s"><si><t>' % MAIN).encode())
        repeat(part, b"N", 1000 * MB)
        part.write(b"</t></si></sst>")
    xlsx(os.path.join(folder, "huge-string.xlsx"), header_and(used_cell(0)), huge_string)

    def empty_strings(part):
        part.write(('<sst xmlns="%s">' % MAIN).encode())
        repeat(part, b"<si/>", 200 * 1000 * 1000 * 5)
        part.write(b"<si><t>101010101</t></si></sst>")
    xlsx(os.path.join(folder, "empty-strings.xlsx"), header_and(used_cell(200 * 1000 * 1000)),
         empty_strings)

    with open(os.path.join(folder, "line.txt"), "wb") as out:
        out.write(b"1;101010101;ACME;\n1;202020202;")
        repeat(out, b"N", 1000 * MB)
        out.write(b";\n")

    # The workbook stream takes a few sectors, past the mini stream's bound.
    write_compound(os.path.join(folder, "padded.xls"), biff8_workbook(3, 8192), 1000 * MiB)


def biff_record(kind, data):
    return struct.pack("<HH", kind, len(data)) + data


def biff8_workbook(rows, padding=0):
    """A BIFF8 workbook stream: globals naming one worksheet, and the sheet's
    rows of a TIN and a name each; `padding` bytes of blank records after it."""
    bof_globals = biff_record(0x0809, struct.pack("<HHHHII", 0x0600, 0x0005, 0, 0, 0, 0))
    bof_sheet = biff_record(0x0809, struct.pack("<HHHHII", 0x0600, 0x0010, 0, 0, 0, 0))
    eof = biff_record(0x000A, b"")
    codepage = biff_record(0x0042, struct.pack("<H", 1200))
    name = "Payees".encode("utf-16-le")

    def boundsheet(offset):
        return biff_record(0x0085, struct.pack("<IBBBB", offset, 0, 0, 6, 1) + name)

    globals_length = len(bof_globals) + len(codepage) + len(boundsheet(0)) + len(eof)
    out = [bof_globals, codepage, boundsheet(globals_length), eof, bof_sheet]

    def label(row, column, text):
        data = text.encode("latin-1")
        return biff_record(0x0204, struct.pack("<HHHHB", row, column, 15, len(data), 0) + data)

    out.append(label(0, 0, "TIN"))
    out.append(label(0, 1, "Name"))
    for r in range(1, rows + 1):
        out.append(label(r, 0, "%09d" % (101010100 + r)))
        out.append(label(r, 1, "PAYEE %d" % r))
    # Blank cells of column D, row after row (no more than a sheet holds),
    # until the stream is as long as asked.
    blank_length = 10
    count = padding // blank_length
    blanks = b"".join(biff_record(0x0201, struct.pack("<HHH", r % 65536, 3, 15))
                      for r in range(min(count, 65536)))
    stream = b"".join(out)
    return stream, blanks, count, eof


def write_compound(path, workbook, padding_bytes):
    """A compound file (4096-byte sectors) holding the workbook stream and a
    stream of `padding_bytes` zeros, written sector by sector."""
    head, blanks, blank_count, eof = workbook
    sector = 4096
    per_fat = sector // 4

    def stream_length():
        return len(head) + blank_count * 10 + len(eof)

    streams = [("Workbook", stream_length()), ("Padding", padding_bytes)]
    starts, count = [], 0
    for _, length in streams:
        starts.append(count)
        count += (length + sector - 1) // sector
    directory_sector = count
    data_sectors = count + 1
    fat_sectors = 1
    while True:
        difat_sectors = 0 if fat_sectors <= 109 else (fat_sectors - 109 + 1022) // 1023
        total = data_sectors + fat_sectors + difat_sectors
        if fat_sectors * per_fat >= total:
            break
        fat_sectors += 1
    fat_start = data_sectors
    difat_start = fat_start + fat_sectors

    fat = [0xFFFFFFFF] * (fat_sectors * per_fat)
    for (_, length), start in zip(streams, starts):
        n = (length + sector - 1) // sector
        for i in range(n):
            fat[start + i] = start + i + 1 if i + 1 < n else 0xFFFFFFFE
    fat[directory_sector] = 0xFFFFFFFE
    for i in range(fat_sectors):
        fat[fat_start + i] = 0xFFFFFFFD
    for i in range(difat_sectors):
        fat[difat_start + i] = 0xFFFFFFFC

    header = bytearray(512)
    header[0:8] = b"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"
    struct.pack_into("<HHHHH", header, 0x18, 0x3E, 4, 0xFFFE, 12, 6)
    struct.pack_into("<IIIIIII", header, 0x2C, fat_sectors, directory_sector, 0, 4096,
                     0xFFFFFFFE, 0, 0xFFFFFFFE if difat_sectors == 0 else difat_start)
    struct.pack_into("<I", header, 0x48, difat_sectors)
    fat_at = list(range(fat_start, fat_start + fat_sectors))
    for i in range(109):
        struct.pack_into("<I", header, 0x4C + 4 * i, fat_at[i] if i < len(fat_at) else 0xFFFFFFFF)

    def entry(name, kind, start, size, child=0xFFFFFFFF, right=0xFFFFFFFF):
        e = bytearray(128)
        encoded = (name + "\0").encode("utf-16-le")
        e[0:len(encoded)] = encoded
        struct.pack_into("<HBB", e, 0x40, len(encoded), kind, 1)
        struct.pack_into("<III", e, 0x44, 0xFFFFFFFF, right, child)
        struct.pack_into("<IQ", e, 0x74, start, size)
        return bytes(e)

    directory = (entry("Root Entry", 5, 0xFFFFFFFE, 0, child=1) +
                 entry("Workbook", 2, starts[0], streams[0][1], right=2) +
                 entry("Padding", 2, starts[1], streams[1][1]))
    directory += b"\0" * (sector - len(directory))

    with open(path, "wb") as out:
        out.write(bytes(header) + b"\0" * (sector - 512))
        out.write(head)
        block = blanks * max(1, MiB // max(1, len(blanks)))
        left = blank_count * 10
        while left > 0:
            piece = block[:left]
            out.write(piece)
            left -= len(piece)
        out.write(eof)
        out.write(b"\0" * ((-stream_length()) % sector))
        out.seek(sector + starts[1] * sector + padding_bytes - 1)  # the padding: a hole
        out.write(b"\0")
        out.seek(sector + directory_sector * sector)
        out.write(directory)
        for i in range(fat_sectors):
            out.write(struct.pack("<%dI" % per_fat, *fat[i * per_fat:(i + 1) * per_fat]))
        rest = fat_at[109:]
        for i in range(difat_sectors):
            entries = rest[i * 1023:(i + 1) * 1023]
            entries += [0xFFFFFFFF] * (1023 - len(entries))
            following = difat_start + i + 1 if i + 1 < difat_sectors else 0xFFFFFFFE
            out.write(struct.pack("<1024I", *(entries + [following])))


def at_limits(folder):
    with open(os.path.join(folder, "rows-10m.txt"), "w") as out:
        for i in range(10_000_000):
            out.write("%d;%09d;PAYEE NUMBER %07d OF THE LIST;AC%05d\n"
                      % (1 + i % 3, 100000000 + i, i, i % 99991))

    name = "N" * 250
    with open(os.path.join(folder, "text-512m.txt"), "w") as out:
        text, i = 0, 0
        while text < (510 << 20):
            line = "1;%09d;%s %07d;\n" % (100000000 + i, name, i)
            out.write(line)
            text += len(line) - 5  # the separators and the line end are no text
            i += 1

    other = ",".join(["OTHER COLUMN %d" % c for c in range(58)])
    with open(os.path.join(folder, "lines-1m.csv"), "w") as out:
        out.write("TIN,Name,Account," + ",".join("C%d" % c for c in range(58)) + "\n")
        for i in range(1, 1 << 20):
            out.write("%09d,PAYEE NUMBER %d,ACCT %d,%s\n" % (100000000 + i, i, i, other))

    def many_rows(part):
        part.write(('<worksheet xmlns="%s"><sheetData>' % MAIN).encode())
        part.write(b'<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c></row>')
        chunk = []
        for r in range(2, (1 << 20) + 1):
            chunk.append('<row r="%d"><c r="A%d"><v>%d</v></c><c r="B%d" t="s"><v>%d</v></c>'
                         '</row>' % (r, r, 100000000 + r, r, r))
            if len(chunk) == 10000:
                part.write("".join(chunk).encode())
                chunk = []
        part.write("".join(chunk).encode())
        part.write(b"</sheetData></worksheet>")

    def many_strings(part):
        part.write(('<sst xmlns="%s"><si><t>TIN</t></si><si><t>Name</t></si>' % MAIN).encode())
        chunk = []
        for r in range(2, (1 << 20) + 1):
            chunk.append("<si><t>PAYEE NUMBER %07d %s</t></si>" % (r, "N" * 208))
            if len(chunk) == 10000:
                part.write("".join(chunk).encode())
                chunk = []
        part.write("".join(chunk).encode())
        part.write(b"</sst>")
    xlsx(os.path.join(folder, "rows-1m.xlsx"), many_rows, many_strings)

    with zipfile.ZipFile(os.path.join(folder, "rows-1m.ods"), "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("mimetype", "application/vnd.oasis.opendocument.spreadsheet")
        with z.open("content.xml", "w", force_zip64=True) as part:
            part.write(b'<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:'
                       b'xmlns:office:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:'
                       b'table:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0">'
                       b'<office:body><office:spreadsheet><table:table table:name="Payees">')
            chunk = []
            for r in range(1 << 20):
                chunk.append('<table:table-row><table:table-cell office:value-type="float" '
                             'office:value="%d"><text:p>%d</text:p></table:table-cell>'
                             '<table:table-cell office:value-type="string"><text:p>PAYEE '
                             'NUMBER %07d %s</text:p></table:table-cell></table:table-row>'
                             % (100000000 + r, 100000000 + r, r, "N" * 208))
                if len(chunk) == 10000:
                    part.write("".join(chunk).encode())
                    chunk = []
            part.write("".join(chunk).encode())
            part.write(b"</table:table></office:spreadsheet></office:body>"
                       b"</office:document-content>")

    write_compound(os.path.join(folder, "stream-500m.xls"),
                   biff8_workbook(65534, 500 * MiB - 2 * MiB), 0)

    with open(os.path.join(folder, "page-128m.xls"), "w") as out:
        out.write("<html><head><meta charset=\"utf-8\"></head><body><table>\n"
                  "<tr><th>TIN</th><th>Name</th></tr>\n")
        for r in range(1, 1 << 20):
            out.write("<tr><td>%09d</td><td>PAYEE NUMBER %07d %s</td></tr>\n"
                      % (100000000 + r, r, "N" * 59))
        out.write("</table></body></html>\n")


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    hostile(folder)
    at_limits(folder)


if __name__ == "__main__":
    main()
