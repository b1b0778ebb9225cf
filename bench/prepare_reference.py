#!/usr/bin/env python3
"""A plain Python preparation run, for comparison with kestrin-cli prepare.

Usage: prepare_reference.py LIST
Writes "Potential Errors.txt" and "Ready for TIN Match.txt" beside LIST, the
same bytes kestrin-cli writes.
"""
import datetime
import os
import sys

PLACEHOLDERS = ["123456789", "987654321", "000000000", "111111111", "222222222", "333333333",
                "444444444", "555555555", "666666666", "777777777", "888888888", "999999999"]
ALPHABET = set(b"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789- &")
WS = b" \t\n\v\f\r"
SEP = b"-" * 79


def cut(line):
    opening = closing = 0
    for i, c in enumerate(line):
        if c == 59:
            if opening == 0 and closing == 0:
                opening = i
            elif opening != 0 and closing == 0:
                closing = i
                break
    tin = line[opening + 1:closing] if closing - opening - 1 > 0 else b""
    name = line[closing + 1 if closing else 1:].replace(b";", b"")
    return line[:1], tin, name


def load(data):
    if data.startswith(b"\xef\xbb\xbf"):
        data = data[3:]
    rows, unread, note = [], 0, None
    lines = data.split(b"\n")
    if lines and lines[-1] == b"":
        lines.pop()
    for number, raw in enumerate(lines, 1):
        line = raw[:-1] if raw.endswith(b"\r") else raw
        line = line.strip(WS)
        if not line:
            unread = sum(1 for l in lines[number:] if l.strip(WS))
            note = b"Rows not read: %d. Reading stops at the first blank line (line %d of the list)." % (unread, number)
            break
        rows.append(list(cut(line)))
        if len(rows) == 100000:
            unread = sum(1 for l in lines[number:] if l.strip(WS))
            note = b"Rows not read: %d. The service takes at most 100,000 rows." % unread
            break
    return rows, (note if unread else None)


def tin_pass(out, rows):
    counts = [0] * 5
    gone = []
    for i, (_, t, name) in enumerate(rows):
        n, q = len(t), False
        if n == 0:
            out.append(b"  Line %d - TIN Empty. Record deleted. Name is %s." % (i, name)); counts[0] += 1; q = True
        if 1 <= n < 9:
            out.append(b"  Line %d - TIN length is %d (too short). Needs to be 9 digits in length. Name is %s." % (i, n, name)); counts[1] += 1; q = True
        if n > 9:
            out.append(b"  Line %d - TIN length is %d (too long). Needs to be 9 digits in length. Name is %s." % (i, n, name)); counts[2] += 1; q = True
        if not all(48 <= c <= 57 for c in t):
            out.append(b"  Line %d - TIN (%s) contains non-numeric characters. Record deleted." % (i, t)); counts[3] += 1; q = True
        if t.decode("latin-1") in PLACEHOLDERS:
            out.append(b"  Line %d - TIN cant be %s. Record deleted. Name is %s." % (i, t, name)); counts[4] += 1; q = True
        if q:
            gone.append(i)
    closing = [b"  - No empty TINs were found.", b"  - No TINs less than 9 digits were found.",
               b"  - No TINs more than 9 digits were found.",
               b"  - No TINs with non-numeric characters were found.",
               b"  - No obviously incorrect TINs were found."]
    out.extend(c for c, k in zip(closing, counts) if k == 0)
    return gone


def duplicate_pass(out, rows):
    first, later = {}, {}
    for k, (_, t, _) in enumerate(rows):
        if t in first:
            later.setdefault(first[t], []).append(k)
        else:
            first[t] = k
    gone = []
    for j in sorted(later):
        for k in later[j]:
            out.append(b"Line %d (Name is %s) - Identical TIN shows up again on Line %d (Name is %s). Line %d is removed." % (j, rows[j][2], k, rows[k][2], k))
            gone.append(k)
    if not gone:
        out.append(b"  - No duplicate TINs were found in this list.")
    return gone


def type_pass(out, rows):
    gone = []
    for i, (ty, _, _) in enumerate(rows):
        if ty not in (b"1", b"2", b"3"):
            out.append(b"Line %d - Type is %s, which is incorrect." % (i, ty))
            gone.append(i)
    if not gone:
        out.append(b"  - All TIN types have value of 1, 2 or 3.")
    return gone


def name_pass(out, rows):
    gone = []
    for i, row in enumerate(rows):
        name = row[2]
        for a, b in ((b"-", b" "), (b"(", b""), (b")", b""), (b".", b""), (b",", b""), (b"'", b""),
                     (b" ;", b";"), (b"    ", b" "), (b"   ", b" "), (b"  ", b" ")):
            name = name.replace(a, b)
        name = name.strip(WS)
        bad = bytes(c for c in name if c not in ALPHABET)
        if bad:
            out.append(b"Line %d - Name (%s) contains %s" % (i, name, bad))
            name = bytes(32 if c not in ALPHABET else c for c in name).strip(WS)
        if len(name) > 70:
            out.append(b"  Line %d - Name has been truncated." % i)
            out.append(b"  Line %d - %s, Length = %d" % (i, name, len(name)))
            name = name[:70]
            out.append(b"  Line %d - %s, Length = 70" % (i, name))
            out.append(b"")
            name = name.rstrip(WS)
        if not name:
            out.append(b"  Line %d - Name is empty. Record deleted." % i)
            gone.append(i)
        row[2] = name
    if not gone:
        out.append(b"  - No empty names were found.")
    return gone


def main():
    path = os.path.abspath(sys.argv[1])
    folder = os.path.dirname(path)
    with open(path, "rb") as f:
        rows, note = load(f.read())
    today = datetime.date.today()
    out = [b"Today's Date: " + today.strftime("%m/%d/%y").encode(),
           b"File being reviewed: " + path.encode(), b"", b"Potential Errors"]
    for heading, blank, run in ((b"1. TIN QUALITY.", False, tin_pass),
                                (b"2. TIN DUPLICATES.", True, duplicate_pass),
                                (b"3. TIN TYPE QUALITY.", True, type_pass),
                                (b"4. NAME QUALITY.", True, name_pass)):
        out += [SEP, b"", heading] + ([b""] if blank else [])
        gone = set(run(out, rows))
        rows = [r for i, r in enumerate(rows) if i not in gone]
        out.append(b"")
    out += [b"", b"All of the errors listed above have been corrected.  The new file 'Ready for",
            b"TIN Match.txt' is set to upload.", b"", b"Total rows: %d" % len(rows)]
    if note:
        out.append(note)
    out += [b"", b"For help with TIN Matching, see the IRS page on Taxpayer Identification Number Matching:",
            b"https://www.irs.gov/tax-professionals/taxpayer-identification-number-tin-matching"]
    with open(os.path.join(folder, "Ready for TIN Match.txt"), "wb") as f:
        f.write(b"".join(b"%s;%s;%s;\r\n" % tuple(r) for r in rows))
    with open(os.path.join(folder, "Potential Errors.txt"), "wb") as f:
        f.write(b"".join(line + b"\r\n" for line in out))
    print("File is ready.")


if __name__ == "__main__":
    main()
