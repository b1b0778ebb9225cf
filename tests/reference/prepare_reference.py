#!/usr/bin/env python3
"""A plain Python preparation run, for comparison with kestrin-cli prepare.

Usage: prepare_reference.py LIST
Writes "Potential Errors.txt" and "Ready for TIN Match.txt" beside LIST, the
same bytes kestrin-cli writes. Works on characters: each line is UTF-8, or
Windows-1252 when it is not valid UTF-8; both files are written as UTF-8.
"""
import datetime
import os
import sys
import unicodedata

PLACEHOLDERS = ["123456789", "987654321", "000000000", "111111111", "222222222", "333333333",
                "444444444", "555555555", "666666666", "777777777", "888888888", "999999999"]
ALPHABET = set("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789- &")
ASCII_LETTERS = set("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")
WS = " \t\n\v\f\r"
SEP = "-" * 79
# Latin letters without a canonical decomposition.
SPELLED = {"Æ": "AE", "æ": "ae", "Ð": "D", "ð": "d", "Ø": "O", "ø": "o", "Þ": "TH", "þ": "th",
           "ß": "ss", "Đ": "D", "đ": "d", "ı": "i", "Ł": "L", "ł": "l", "Œ": "OE", "œ": "oe"}
TYPED = str.maketrans({"\u2018": "'", "\u2019": "'", "\u02bc": "'", "\u2010": "-", "\u2013": "-",
                       "\u2014": "-", "\u201c": "", "\u201d": "", "\u00a0": " "})
# Assigned EIN prefixes; ITIN and ATIN groups (area 900-999).
EIN_PREFIXES = set(range(1, 7)) | set(range(10, 17)) | set(range(20, 28)) | set(range(30, 49)) | \
    set(range(50, 69)) | set(range(71, 78)) | set(range(80, 89)) | set(range(90, 96)) | {98, 99}
ITIN_ATIN_GROUPS = set(range(50, 66)) | set(range(70, 89)) | set(range(90, 100))


def cut(line):
    opening = closing = 0
    for i, c in enumerate(line):
        if c == ";":
            if opening == 0 and closing == 0:
                opening = i
            elif opening != 0 and closing == 0:
                closing = i
                break
    tin = line[opening + 1:closing] if closing - opening - 1 > 0 else ""
    name = line[closing + 1 if closing else 1:].replace(";", "")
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
        line = line.strip(WS.encode())
        if not line:
            unread = sum(1 for l in lines[number:] if l.strip(WS.encode()))
            note = "Rows not read: %d. Reading stops at the first blank line (line %d of the list)." % (unread, number)
            break
        try:
            text = line.decode("utf-8")
        except UnicodeDecodeError:
            text = line.decode("cp1252", errors="replace")
        rows.append(list(cut(text)))
        if len(rows) == 100000:
            unread = sum(1 for l in lines[number:] if l.strip(WS.encode()))
            note = "Rows not read: %d. The service takes at most 100,000 rows." % unread
            break
    return rows, (note if unread else None)


def tin_pass(out, rows):
    counts = [0] * 5
    gone = []
    for i, (_, t, name) in enumerate(rows):
        n, q = len(t), False
        if n == 0:
            out.append("  Line %d - TIN Empty. Record deleted. Name is %s." % (i, name)); counts[0] += 1; q = True
        if 1 <= n < 9:
            out.append("  Line %d - TIN length is %d (too short). Needs to be 9 digits in length. Name is %s." % (i, n, name)); counts[1] += 1; q = True
        if n > 9:
            out.append("  Line %d - TIN length is %d (too long). Needs to be 9 digits in length. Name is %s." % (i, n, name)); counts[2] += 1; q = True
        if not all("0" <= c <= "9" for c in t):
            out.append("  Line %d - TIN (%s) contains non-numeric characters. Record deleted." % (i, t)); counts[3] += 1; q = True
        if t in PLACEHOLDERS:
            out.append("  Line %d - TIN cant be %s. Record deleted. Name is %s." % (i, t, name)); counts[4] += 1; q = True
        if q:
            gone.append(i)
    closing = ["  - No empty TINs were found.", "  - No TINs less than 9 digits were found.",
               "  - No TINs more than 9 digits were found.",
               "  - No TINs with non-numeric characters were found.",
               "  - No obviously incorrect TINs were found."]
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
            out.append("Line %d (Name is %s) - Identical TIN shows up again on Line %d (Name is %s). Line %d is removed." % (j, rows[j][2], k, rows[k][2], k))
            gone.append(k)
    if not gone:
        out.append("  - No duplicate TINs were found in this list.")
    return gone


def type_pass(out, rows):
    gone = []
    for i, (ty, _, _) in enumerate(rows):
        if ty not in ("1", "2", "3"):
            out.append("Line %d - Type is %s, which is incorrect." % (i, ty))
            gone.append(i)
    if not gone:
        out.append("  - All TIN types have value of 1, 2 or 3.")
    return gone


def plain_letter(c):
    """The plain letters of an accented Latin letter, else None."""
    if c in SPELLED:
        return SPELLED[c]
    parts = unicodedata.normalize("NFD", c)
    if parts[0] in ASCII_LETTERS and all(unicodedata.category(m).startswith("M") for m in parts[1:]):
        return parts[0]
    return None


def name_pass(out, rows):
    gone = []
    for i, row in enumerate(rows):
        name = row[2].translate(TYPED)
        for a, b in (("-", " "), ("(", ""), (")", ""), (".", ""), (",", ""), ("'", ""),
                     (" ;", ";"), ("    ", " "), ("   ", " "), ("  ", " ")):
            name = name.replace(a, b)
        name = name.strip(WS)
        if any(c not in ALPHABET for c in name):
            # Accented letters become plain; a mark right after a letter is
            # that letter's accent.
            plain, bad, accented, letter_before = [], [], False, False
            for c in name:
                if c in ALPHABET:
                    plain.append(c)
                    letter_before = c in ASCII_LETTERS
                elif letter_before and unicodedata.category(c).startswith("M"):
                    accented = True
                elif len(c.encode()) > 1 and plain_letter(c) is not None:
                    plain.append(plain_letter(c))
                    accented = letter_before = True
                else:
                    plain.append(c)
                    bad.append(c)
                    letter_before = False
            plain = "".join(plain)
            sent = "".join(" " if c in bad else c for c in plain).strip(WS)
            if bad:
                out.append("Line %d - Name (%s) contains %s" % (i, plain, "".join(bad)))
            if accented:
                out.append("Line %d - Name (%s) has accented letters, sent as %s" % (i, name, sent))
            name = sent
        if len(name) > 70:
            out.append("  Line %d - Name has been truncated." % i)
            out.append("  Line %d - %s, Length = %d" % (i, name, len(name)))
            name = name[:70]
            out.append("  Line %d - %s, Length = 70" % (i, name))
            out.append("")
            name = name.rstrip(WS)
        if not name:
            out.append("  Line %d - Name is empty. Record deleted." % i)
            gone.append(i)
        row[2] = name
    if not gone:
        out.append("  - No empty names were found.")
    return gone


def ssn_faults(t):
    area, group, serial = int(t[:3]), int(t[3:5]), int(t[5:])
    faults = []
    if area == 0 or area == 666:
        faults.append("the area %s is never issued" % t[:3])
    if group == 0:
        faults.append("the group 00 is never issued")
    if serial == 0:
        faults.append("the serial 0000 is never issued")
    if area >= 900 and group not in ITIN_ATIN_GROUPS:
        faults.append("an area from 900 is issued only as an ITIN or ATIN, and neither has the group %s" % t[3:5])
    return faults


def ein_faults(t):
    return [] if int(t[:2]) in EIN_PREFIXES else ["the prefix %s is not one the IRS assigns" % t[:2]]


def warning_pass(out, rows):
    warned = 0
    for i, (ty, t, name) in enumerate(rows):
        if ty == "3":
            if ssn_faults(t) and ein_faults(t):
                out.append("  Line %d - TIN %s cannot have been issued as an SSN, ITIN, ATIN or EIN. Name is %s." % (i, t, name))
                warned += 1
            continue
        faults = ein_faults(t) if ty == "1" else ssn_faults(t)
        for fault in faults:
            out.append("  Line %d - TIN %s cannot have been issued: %s. Name is %s." % (i, t, fault, name))
        warned += bool(faults)
    if not warned:
        out.append("  - No TIN warnings.")
    return []


def main():
    path = os.path.abspath(sys.argv[1])
    folder = os.path.dirname(path)
    with open(path, "rb") as f:
        rows, note = load(f.read())
    today = datetime.date.today()
    out = ["Today's Date: " + today.strftime("%m/%d/%y"),
           "File being reviewed: " + path, "", "Potential Errors"]
    for heading, blank, run in (("1. TIN QUALITY.", False, tin_pass),
                                ("2. TIN DUPLICATES.", True, duplicate_pass),
                                ("3. TIN TYPE QUALITY.", True, type_pass),
                                ("4. NAME QUALITY.", True, name_pass),
                                ("5. TIN WARNINGS.", True, warning_pass)):
        out += [SEP, "", heading] + ([""] if blank else [])
        gone = set(run(out, rows))
        rows = [r for i, r in enumerate(rows) if i not in gone]
        out.append("")
    out += ["", "All of the errors listed above have been corrected.  The new file 'Ready for",
            "TIN Match.txt' is set to upload.", "", "Total rows: %d" % len(rows)]
    if note:
        out.append(note)
    out += ["", "For help with TIN Matching, see the IRS page on Taxpayer Identification Number Matching:",
            "https://www.irs.gov/tax-professionals/taxpayer-identification-number-tin-matching"]
    with open(os.path.join(folder, "Ready for TIN Match.txt"), "wb") as f:
        f.write("".join("%s;%s;%s;\r\n" % tuple(r) for r in rows).encode())
    with open(os.path.join(folder, "Potential Errors.txt"), "wb") as f:
        f.write("".join(line + "\r\n" for line in out).encode())
    print("File is ready.")


if __name__ == "__main__":
    main()
