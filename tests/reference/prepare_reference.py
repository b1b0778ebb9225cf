#!/usr/bin/env python3
"""A plain Python preparation run, for comparison with kestrin-cli prepare.

Usage: prepare_reference.py LIST VERSION
Writes "Potential Errors.txt" and "Ready for TIN Match.txt" (or, for more than
100,000 rows, "Ready for TIN Match (1 of n).txt" ...) beside LIST, the same
bytes kestrin-cli writes, and removes the upload files of an earlier run.
When no row is left to upload, nothing is written (the message leaves out
whether the columns look swapped).
A LIST named .txt is a "TYPE;TIN;NAME;" list: each line UTF-8, or
Windows-1252 when it is not valid UTF-8. A LIST named .csv is a table (UTF-8,
or Windows-1252 when the file is not, fields separated as its first line
shows) whose columns its header row names. The files are written as UTF-8. A
file that is no payee list is refused with kestrin-cli's reason, and nothing
is written. The report records the list's SHA-256 and VERSION, the version of
Kestrin it stands in for.
"""
import csv
import datetime
import hashlib
import io
import os
import re
import sys
import unicodedata

PLACEHOLDERS = ["123456789", "987654321", "000000000", "111111111", "222222222", "333333333",
                "444444444", "555555555", "666666666", "777777777", "888888888", "999999999"]
ALPHABET = set("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789- &")
ASCII_LETTERS = set("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")
WS = " \t\n\v\f\r"
SEP = "-" * 79
MAX_UPLOAD_ROWS = 100000
MAX_ROWS = 10000000
UPLOAD_PART = re.compile(r"Ready for TIN Match \([1-9][0-9]* of [1-9][0-9]*\)\.txt$")
# Latin letters without a canonical decomposition.
SPELLED = {"Æ": "AE", "æ": "ae", "Ð": "D", "ð": "d", "Ø": "O", "ø": "o", "Þ": "TH", "þ": "th",
           "ß": "ss", "Đ": "D", "đ": "d", "ı": "i", "Ł": "L", "ł": "l", "Œ": "OE", "œ": "oe"}
TYPED = str.maketrans({"\u2018": "'", "\u2019": "'", "\u02bc": "'", "\u2010": "-", "\u2013": "-",
                       "\u2014": "-", "\u201c": "", "\u201d": "", "\u00a0": " "})
# Assigned EIN prefixes; ITIN and ATIN groups (area 900-999).
EIN_PREFIXES = set(range(1, 7)) | set(range(10, 17)) | set(range(20, 28)) | set(range(30, 49)) | \
    set(range(50, 69)) | set(range(71, 78)) | set(range(80, 89)) | set(range(90, 96)) | {98, 99}
ITIN_ATIN_GROUPS = set(range(50, 66)) | set(range(70, 89)) | set(range(90, 100))
MAX_NAME = 40
MOST_ROWS_OF_ONE_NAME = 3
TITLE, SUFFIX, BUSINESS, MARKER, CARE_OF = 1, 2, 4, 8, 16
WORD_KINDS = dict(
    [(w, TITLE) for w in ("MR", "MRS", "MS", "MISS", "DR", "PROF", "REV")] +
    [(w, SUFFIX) for w in ("JR", "SR", "II", "III", "IV", "ESQ", "MD", "PHD", "CPA")] +
    [(w, BUSINESS) for w in ("LLC", "INC", "INCORPORATED", "CORP", "CORPORATION", "CO", "COMPANY",
                             "LTD", "LIMITED", "LLP", "PLLC", "TRUST", "ESTATE", "FOUNDATION", "FUND",
                             "GROUP", "HOLDINGS", "ENTERPRISES", "ASSOCIATES", "ASSOCIATION",
                             "PARTNERS", "PARTNERSHIP", "SERVICES", "BANK")] +
    [(w, MARKER) for w in ("DBA", "D/B/A", "T/A", "AKA", "FKA")] +
    [(w, CARE_OF) for w in ("C/O", "ATTN", "FBO")])
# What the name pass notes for the name warnings.
NOTE_CARE_OF, NOTE_NO_LEGAL_NAME, NOTE_LAST_FIRST_KEPT = 1, 2, 4
WORD = re.compile(r"[^ \t\n\v\f\r]+")


def cut(line):
    """Type, TIN, name and account number of a line."""
    opening = closing = 0
    for i, c in enumerate(line):
        if c == ";":
            if opening == 0 and closing == 0:
                opening = i
            elif opening != 0 and closing == 0:
                closing = i
                break
    tin = line[opening + 1:closing] if closing - opening - 1 > 0 else ""
    if not closing:
        return [line[:1], tin, line[1:].replace(";", ""), ""]
    fields = line[closing + 1:].split(";")
    account = fields[1].strip(WS) if len(fields) > 1 else ""
    return [line[:1], tin, fields[0], account]


def ends_in_result_code(line):
    """Whether a line ends in one digit 0 to 8 after the name or after an
    account number, as each line of the service's results file does."""
    at = 1
    for _ in range(3):
        at = line.find(";", at)
        if at < 0:
            return False
        at += 1
    code = line[at:]
    if ";" in code:
        code = code[code.index(";") + 1:]
        if ";" in code:
            return False
    code = code.strip(WS)
    return len(code) == 1 and code in "012345678"


def load(data):
    """The rows, each with its line's number (from 1, blank lines counted),
    or the reason the file is no payee list."""
    if data.startswith(b"\xef\xbb\xbf"):
        data = data[3:]
    rows, shaped, coded, separator = [], 0, 0, None
    lines = data.split(b"\n")
    if lines and lines[-1] == b"":
        lines.pop()
    for number, raw in enumerate(lines, 1):
        line = raw[:-1] if raw.endswith(b"\r") else raw
        line = line.strip(WS.encode())
        if not line:
            continue
        try:
            text = line.decode("utf-8")
        except UnicodeDecodeError:
            text = line.decode("cp1252", errors="replace")
        if not rows:
            separator = "," if "," in text else "\t" if "\t" in text else None
        if text[1:].count(";") >= 2:
            shaped += 1
        if ends_in_result_code(text):
            coded += 1
        if len(rows) == MAX_ROWS:
            return None, "the list has more than 10,000,000 rows"
        rows.append(cut(text) + [number])
    if not rows:
        return None, "the list holds no payee lines (the file is empty or blank)"
    if coded == len(rows):
        return None, "it looks like the service's results file: use Convert"
    if not shaped:
        if separator == ",":
            return None, 'it looks like a .csv file (its fields are separated by commas, not ";")'
        if separator == "\t":
            return None, 'it looks like a .csv file (its fields are separated by tabs, not ";")'
        return None, "no line has the form TYPE;TIN;NAME;"
    return rows, None


# --- Tables: columns found by their headers ----------------------------------

# The headers a header row may give its columns, as (header, field, the type
# a TIN column headed so gives).
HEADER_WORDS = [
    ("TIN", "tin", ""), ("Tax ID", "tin", ""), ("Tax Number", "tin", ""),
    ("Taxpayer ID", "tin", ""), ("Tax Identification Number", "tin", ""),
    ("Taxpayer Identification Number", "tin", ""), ("Federal ID", "tin", ""),
    ("Federal Tax ID", "tin", ""), ("Fed ID", "tin", ""), ("Fed Tax ID", "tin", ""),
    ("EIN/SSN", "tin", ""), ("SSN/EIN", "tin", ""), ("EIN or SSN", "tin", ""),
    ("SSN or EIN", "tin", ""), ("TIN/SSN", "tin", ""), ("SSN/TIN", "tin", ""),
    ("SSN", "tin", "2"), ("SS Number", "tin", "2"), ("Social Security Number", "tin", "2"),
    ("ITIN", "tin", "2"), ("SSN/ITIN", "tin", "2"), ("EIN", "tin", "1"), ("FEIN", "tin", "1"),
    ("Federal EIN", "tin", "1"),
    ("Name", "name", ""), ("Full Name", "name", ""), ("Legal Name", "name", ""),
    ("Legal Business Name", "name", ""), ("Payee", "name", ""), ("Payee Name", "name", ""),
    ("Vendor", "name", ""), ("Vendor Name", "name", ""), ("Supplier", "name", ""),
    ("Supplier Name", "name", ""), ("Contractor", "name", ""), ("Contractor Name", "name", ""),
    ("Recipient", "name", ""), ("Recipient Name", "name", ""), ("Company", "name", ""),
    ("Company Name", "name", ""), ("Business Name", "name", ""), ("Employee Name", "name", ""),
    ("First Name", "first name", ""), ("First", "first name", ""), ("Given Name", "first name", ""),
    ("Middle Name", "middle name", ""), ("Middle Initial", "middle name", ""),
    ("Middle", "middle name", ""), ("MI", "middle name", ""),
    ("Last Name", "last name", ""), ("Last", "last name", ""), ("Surname", "last name", ""),
    ("Family Name", "last name", ""),
    ("TIN Type", "type", ""), ("Type", "type", ""), ("ID Type", "type", ""),
    ("Tax ID Type", "type", ""),
    ("Account", "account", ""), ("Acct", "account", ""), ("Account Number", "account", ""),
    ("Vendor ID", "account", ""), ("Vendor Number", "account", ""), ("Vendor Code", "account", ""),
    ("Supplier ID", "account", ""), ("Payee ID", "account", ""), ("Employee ID", "account", ""),
    ("Employee Number", "account", ""), ("Customer ID", "account", ""),
    ("Customer Number", "account", ""), ("Reference", "account", ""), ("Ref", "account", ""),
]
HEADER_ROWS = 10
FIELDS = ["tin", "name", "first name", "middle name", "last name", "type", "account"]
TIN_SHAPE = re.compile(r"[0-9]{9}|[0-9]{2}-[0-9]{7}|[0-9]{3}-[0-9]{2}-[0-9]{4}")


def ascii_lower(text):
    return "".join(chr(ord(c) + 32) if "A" <= c <= "Z" else c for c in text)


def header_key(cell):
    """The header's lower-case letters and digits, and whether it ended in a
    number word (left out)."""
    key = "".join(c for c in ascii_lower(cell) if "a" <= c <= "z" or "0" <= c <= "9" or ord(c) >= 128)
    if cell.strip(WS).endswith("#") and key:
        return key, True
    for word in ("number", "num", "nbr", "no"):
        if len(key) > len(word) and key.endswith(word):
            return key[:-len(word)], True
    return key, False


WORDS_BY_KEY = {header_key(h): (field, ty) for h, field, ty in HEADER_WORDS}


def meaning_of_key(key):
    if not key[0]:
        return None, ""
    if key in WORDS_BY_KEY:
        return WORDS_BY_KEY[key]
    plain = WORDS_BY_KEY.get((key[0], False))
    if key[1] and plain and plain[0] in ("tin", "account"):
        return plain
    return None, ""


def is_account_header(cell):
    lower = ascii_lower(cell.strip(WS))
    return lower.startswith("account") or lower.startswith("acct")


def meaning(cell):
    found = meaning_of_key(header_key(cell))
    if found[0] is None and "(" in cell and cell.index("(") > 0:
        found = meaning_of_key(header_key(cell[:cell.index("(")]))
    if found[0] is None and is_account_header(cell):
        found = ("account", "", "by beginning")
    return found


def type_of_cell(cell):
    upper = "".join(chr(ord(c) - 32) if "a" <= c <= "z" else c for c in cell.strip(WS))
    return {"1": "1", "EIN": "1", "FEIN": "1", "2": "2", "SSN": "2", "ITIN": "2", "ATIN": "2",
            "3": "3"}.get(upper, "")


def letters(index):
    text, n = "", index + 1
    while n > 0:
        text = chr(ord("A") + (n - 1) % 26) + text
        n = (n - 1) // 26
    return text


def column_text(index, header):
    return letters(index) + (" (%s)" % header if header else "")


def list_text(items):
    return items[0] if len(items) == 1 else ", ".join(items[:-1]) + " and " + items[-1]


def cell_of(sheet, r, c):
    return sheet[r][c] if r < len(sheet) and c < len(sheet[r]) else ""


def find_columns(sheet):
    """How the table's rows are read: {"reading", "header_row", field:
    (column, header), "tin_type", "not_followed"}."""
    def by_position():
        columns = {"reading": "position", "header_row": 0, "tin_type": "", "not_followed": "",
                   "tin": (0, cell_of(sheet, 0, 0).strip(WS)),
                   "name": (1, cell_of(sheet, 0, 1).strip(WS))}
        if is_account_header(cell_of(sheet, 0, 2)):
            columns["account"] = (2, cell_of(sheet, 0, 2).strip(WS))
        return columns

    for r in range(min(len(sheet), HEADER_ROWS)):
        found, types, by_beginning = {}, {}, []
        for c, cell in enumerate(sheet[r]):
            if cell:
                field, ty, *weak = meaning(cell)
                if weak:
                    by_beginning.append(c)
                elif field:
                    found.setdefault(field, []).append(c)
                    types[c] = ty
        # "Account..." is an account's header only when no other header is.
        if by_beginning and "account" not in found:
            found["account"] = by_beginning
        has_name = "name" in found or ("first name" in found and "last name" in found)
        if "tin" not in found or not has_name:
            continue
        used = ["tin"] + (["name"] if "name" in found else ["first name", "middle name", "last name"])
        for field in used + ["type", "account"]:
            if len(found.get(field, [])) > 1:
                columns = by_position()
                count = {2: "two", 3: "three"}.get(len(found[field]), str(len(found[field])))
                columns["not_followed"] = "row %d names %s %s columns, %s" % (
                    r + 1, count, "TIN" if field == "tin" else field,
                    list_text([column_text(c, sheet[r][c].strip(WS)) for c in found[field]]))
                return columns
        columns = {"reading": "header", "header_row": r, "not_followed": "",
                   "tin_type": types[found["tin"][0]]}
        for field in ["tin", "name"] + ([] if "name" in found else ["first name", "middle name", "last name"]) + ["type", "account"]:
            if field in found:
                columns[field] = (found[field][0], sheet[r][found[field][0]].strip(WS))
        if r == 0 and in_position_columns(columns):
            columns["reading"] = "position"
        return columns
    if sheet and is_payee_row(sheet[0]):
        return {"reading": "no header", "header_row": 0, "tin_type": "", "not_followed": "",
                "tin": (0, ""), "name": (1, "")}
    return by_position()


def in_position_columns(columns):
    account = columns.get("account")
    return (columns["tin"][0] == 0 and columns.get("name", (None,))[0] == 1 and
            "type" not in columns and not columns["tin_type"] and
            (account is None or (account[0] == 2 and is_account_header(account[1]))))


def is_payee_row(cells):
    if any(meaning(cell)[0] and len(meaning(cell)) == 2 for cell in cells if cell):
        return False
    tin = text = False
    for cell in cells:
        if TIN_SHAPE.fullmatch(cell.strip(WS)):
            tin = True
        elif any(c.isascii() and c.isalpha() or ord(c) >= 128 for c in cell):
            text = True
    return tin and text


def describe_columns(columns):
    """The lines the report's header block gets."""
    if columns["reading"] == "no header":
        return ["No header row: row 1 read as a payee"]
    if columns["reading"] != "header":
        return []
    lines = []
    if not in_position_columns(columns):
        tin = columns["tin"]
        parts = ["TIN from %s (%s%s)" % (letters(tin[0]), tin[1],
                                         ", type " + columns["tin_type"] if columns["tin_type"] else "")]
        if "name" in columns:
            parts.append("name from " + column_text(*columns["name"]))
        else:
            parts.append("name from " + list_text([column_text(*columns[f]) for f in
                                                   ("first name", "middle name", "last name")
                                                   if f in columns]))
        for field in ("type", "account"):
            if field in columns:
                parts.append("%s from %s" % (field, column_text(*columns[field])))
        lines.append("Columns read: " + ", ".join(parts))
    row = columns["header_row"]
    if row > 0:
        above = "row 1" if row == 1 else "rows 1 to %d" % row
        lines.append("Header row: row %d (%s above it passed over)" % (row + 1, above))
    return lines


def separator_of(text):
    """A comma, unless the first line holds semicolons or tabs and no comma
    (outside quotes)."""
    quoted = semicolon = tab = False
    for c in text:
        if c == '"':
            quoted = not quoted
        if quoted:
            continue
        if c in "\r\n":
            break
        if c == ",":
            return ","
        semicolon, tab = semicolon or c == ";", tab or c == "\t"
    return ";" if semicolon else "\t" if tab else ","


def load_table(data):
    """The rows of a .csv list read by its columns, each [type, TIN, name,
    account, row number], and the report's lines on how; or the reason the
    file is no payee list."""
    if data.startswith(b"\xef\xbb\xbf"):
        data = data[3:]
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError:
        text = data.decode("cp1252", errors="replace")
    separator = separator_of(text)
    sheet = [[field.replace("\r\n", "\n") for field in record]
             for record in csv.reader(io.StringIO(text, newline=""), delimiter=separator)]
    while sheet and not any(sheet[-1]):
        sheet.pop()
    if not sheet:
        return None, None, "the list is empty"
    columns = find_columns(sheet)
    start = 0 if columns["reading"] == "no header" else columns["header_row"] + 1
    rows = []
    for r in range(start, len(sheet)):
        def cell(field):
            return cell_of(sheet, r, columns[field][0]) if field in columns else ""
        tin, account = cell("tin"), cell("account")
        if "name" in columns:
            name = cell("name")
        else:
            # The words of the parts; a comma is a space.
            name = " ".join(w for f in ("first name", "middle name", "last name")
                            for w in re.split("[ \t\n\v\f\r,]+", cell(f)) if w)
        if not tin.strip(WS) and not name.strip(WS) and not account.strip(WS):
            continue
        ty = type_of_cell(cell("type")) or columns["tin_type"] or \
            {1: "1", 2: "2"}.get(tin.count("-"), "3")
        clean = tin.strip(WS).replace("-", "").strip(WS).replace(" ", "")
        rows.append([ty, clean, name.strip(WS), account.strip(WS), r + 1])
    if not rows:
        return None, None, "the list holds no payee rows below its header row"
    return rows, describe_columns(columns), None


def tin_pass(out, rows):
    counts = [0] * 5
    gone = []
    for i, row in enumerate(rows):
        t, name, line = row[1], row[2], row[4]
        given = None
        digits = "".join(c for c in t if "0" <= c <= "9")
        if all(c in "0123456789- " for c in t) and ("-" in t or " " in t) and len(digits) == 9:
            given, t = t, digits
            row[1] = t
        n, q = len(t), False
        if n == 0:
            out.append("  Line %d - TIN Empty. Record deleted. Name is %s." % (line, name)); counts[0] += 1; q = True
        if 1 <= n < 9:
            out.append("  Line %d - TIN length is %d (too short). Needs to be 9 digits in length. Name is %s." % (line, n, name)); counts[1] += 1; q = True
        if n > 9:
            out.append("  Line %d - TIN length is %d (too long). Needs to be 9 digits in length. Name is %s." % (line, n, name)); counts[2] += 1; q = True
        if not all("0" <= c <= "9" for c in t):
            out.append("  Line %d - TIN (%s) contains non-numeric characters. Record deleted." % (line, t)); counts[3] += 1; q = True
        if t in PLACEHOLDERS:
            out.append("  Line %d - TIN cant be %s. Record deleted. Name is %s." % (line, t, name)); counts[4] += 1; q = True
        if given is not None and not q:
            out.append("  Line %d - TIN (%s) sent as %s." % (line, given, t))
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
    for k, (_, t, _, _, _) in enumerate(rows):
        if t in first:
            later.setdefault(first[t], []).append(k)
        else:
            first[t] = k
    gone = []
    for j in sorted(later):
        for k in later[j]:
            out.append("Line %d (Name is %s) - Identical TIN shows up again on Line %d (Name is %s). Line %d is removed." % (rows[j][4], rows[j][2], rows[k][4], rows[k][2], rows[k][4]))
            gone.append(k)
    if not gone:
        out.append("  - No duplicate TINs were found in this list.")
    return gone


def type_pass(out, rows):
    gone = []
    for i, (ty, _, _, _, line) in enumerate(rows):
        if ty not in ("1", "2", "3"):
            out.append("Line %d - Type is %s, which is incorrect." % (line, ty))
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


def account_to_send(account):
    """The account number's ASCII letters and digits, the first 20 of them."""
    return "".join(c for c in account if c.isascii() and c.isalnum())[:20]


def word_key(word):
    return "".join(c.upper() for c in word if c.isascii() and (c.isalnum() or c == "/"))


def kinds(word):
    return WORD_KINDS.get(word_key(word), 0)


def words(text):
    return WORD.findall(text)


def is_letter(c):
    return c.isascii() and c.isalpha()


def sent_name(listed, ty):
    """The name sent and what was done: [name, marker, reordered, invalid,
    accented, shortened or None, notes]."""
    name = listed.translate(TYPED).strip(WS)
    marker, reordered, notes = "", False, 0
    # A trade name goes: the name before the first marker.
    for m in WORD.finditer(name):
        if kinds(m.group()) & MARKER:
            end = m.start()
            while end > 0 and name[end - 1].isascii() and not name[end - 1].isalnum():
                end -= 1
            if end == 0:
                notes |= NOTE_NO_LEGAL_NAME
            else:
                marker, name = word_key(m.group()), name[:end]
            break
    if any(kinds(w) & CARE_OF for w in words(name)):
        notes |= NOTE_CARE_OF
    # LAST, FIRST on an SSN row.
    if ty in ("2", "3") and name.count(",") == 1 and not any("0" <= c <= "9" for c in name):
        before, after = (words(part) for part in name.split(","))
        if 1 <= len(before) <= 3 and 1 <= len(after) <= 3 and \
                not any(kinds(w) & BUSINESS for w in before + after):
            if ty == "3" or any(kinds(w) & SUFFIX for w in after):
                notes |= NOTE_LAST_FIRST_KEPT
            else:
                name, reordered = " ".join(after + before), True
    for a, b in (("(", ""), (")", ""), (".", ""), (",", ""), ("'", ""),
                 (" ;", ";"), ("    ", " "), ("   ", " "), ("  ", " ")):
        name = name.replace(a, b)
    name = name.strip(WS)
    bad, accented = [], False
    if any(c not in ALPHABET for c in name):
        # Accented letters become plain; a mark right after a letter is
        # that letter's accent; anything else is a space.
        plain, letter_before = [], False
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
                plain.append(" ")
                bad.append(c)
                letter_before = False
        name = "".join(plain).strip(WS)
    shortened = None
    if len(name) > MAX_NAME:
        if ty == "2":
            name = without_middle_words(name)
        shortened = name[:MAX_NAME]
        name = shortened.rstrip(WS)
    return [name, marker, reordered, "".join(bad), accented, shortened, notes]


def without_middle_words(name):
    """An SSN row's name without middle words, nearest the last name first,
    until it fits."""
    ws = words(name)
    if len(ws) < 3:
        return name
    last = len(ws) - 1
    while last > 0 and kinds(ws[last]) & SUFFIX:
        last -= 1
    if last == 0:
        last = len(ws) - 1
    joined = " ".join(ws)
    while last > 1 and len(joined) > MAX_NAME:
        del ws[last - 1]
        last -= 1
        joined = " ".join(ws)
    return joined


def name_pass(out, rows):
    gone = []
    for i, row in enumerate(rows):
        line, listed = row[4], row[2].strip(WS)
        name, marker, reordered, bad, accented, shortened, notes = sent_name(row[2], row[0])
        if marker:
            out.append("Line %d - Name (%s) holds a trade name after %s: sent as %s" % (line, listed, marker, name))
        if reordered:
            out.append("Line %d - Name (%s) is written LAST, FIRST: sent as %s" % (line, listed, name))
        if bad:
            out.append("Line %d - Name (%s) contains %s" % (line, listed, bad))
        if accented:
            out.append("Line %d - Name (%s) has accented letters, sent as %s" % (line, listed, name))
        if shortened is not None:
            out.append("  Line %d - Name has been truncated." % line)
            out.append("  Line %d - %s, Length = %d" % (line, listed, len(listed)))
            out.append("  Line %d - %s, Length = %d" % (line, shortened, len(shortened)))
            out.append("")
        row[2] = name
        row.append(notes)
        if not name:
            out.append("  Line %d - Name is empty. Record deleted." % line)
            gone.append(i)
            continue
        sent = account_to_send(row[3])
        if sent != row[3]:
            if sent:
                out.append("Line %d - Account number (%s) sent as %s" % (line, row[3], sent))
            else:
                out.append("Line %d - Account number (%s) has no letters or digits: sent without one" % (line, row[3]))
            row[3] = sent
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
    for ty, t, name, _, line, *_ in rows:
        if ty == "3":
            if ssn_faults(t) and ein_faults(t):
                out.append("  Line %d - TIN %s cannot have been issued as an SSN, ITIN, ATIN or EIN. Name is %s." % (line, t, name))
                warned += 1
            continue
        faults = ein_faults(t) if ty == "1" else ssn_faults(t)
        for fault in faults:
            out.append("  Line %d - TIN %s cannot have been issued: %s. Name is %s." % (line, t, fault, name))
        warned += bool(faults)
    if not warned:
        out.append("  - No TIN warnings.")
    return []


def name_control(name, ty):
    """The name control the service derives from a name as sent."""
    ws = words(name)
    if ty == "2":
        with_letter = [w for w in ws if any(is_letter(c) for c in w)]
        names = [w for w in with_letter if not kinds(w) & SUFFIX]
        last = names[-1] if names else with_letter[-1] if with_letter else ""
        part = next((p for p in last.split("-") if any(is_letter(c) for c in p)), "")
        return "".join(c for c in part if is_letter(c)).upper()[:4]
    if len(ws) > 2 and ws[0].upper() == "THE":
        name = name[list(WORD.finditer(name))[1].start():]
    return "".join(c for c in name if c not in WS).upper()[:4]


def name_reasons(name, ty, notes):
    reasons = []
    if notes & NOTE_NO_LEGAL_NAME:
        reasons.append("has no legal name before its trade-name marker")
    if notes & NOTE_LAST_FIRST_KEPT:
        reasons.append("may be written LAST, FIRST")
    ws = words(name)
    if ty == "2" and ws:
        if kinds(ws[0]) & TITLE:
            reasons.append("begins with the title " + word_key(ws[0]))
        if kinds(ws[-1]) & SUFFIX:
            reasons.append("ends with the suffix " + word_key(ws[-1]))
        business = [w for w in ws if kinds(w) & BUSINESS]
        if business:
            reasons.append("holds the business word %s on an SSN row" % word_key(business[0]))
    if notes & NOTE_CARE_OF:
        reasons.append("holds C/O, ATTN or FBO")
    return "; ".join(reasons)


def name_warning_pass(out, rows):
    by_name = {}
    for i, row in enumerate(rows):
        by_name.setdefault(row[2].upper(), []).append(i)
    warned = 0
    for i, row in enumerate(rows):
        ty, name, line = row[0], row[2], row[4]
        reasons = name_reasons(name, ty, row[5] if len(row) > 5 else 0)
        if reasons:
            out.append("  Line %d - Name (%s) %s: name control %s" % (line, name, reasons, name_control(name, ty)))
        group = by_name[name.upper()]
        repeated = len(group) > MOST_ROWS_OF_ONE_NAME
        warned += bool(reasons) or repeated
        if repeated and group[0] == i:
            numbers = [str(rows[k][4]) for k in group]
            out.append("  Line %d - Name (%s) is on %d rows, Lines %s and %s (the service may lock a user out for 96 hours over names repeated in one file): name control %s"
                       % (line, name, len(group), ", ".join(numbers[:-1]), numbers[-1], name_control(name, ty)))
    if not warned:
        out.append("  - No name warnings.")
    return []


def upload_names(rows):
    """The upload files' names with their rows: one file for 100,000 rows or
    fewer, else files of 100,000 rows each, in list order."""
    parts = max(1, -(-len(rows) // MAX_UPLOAD_ROWS))
    if parts == 1:
        return [("Ready for TIN Match.txt", rows)]
    return [("Ready for TIN Match (%d of %d).txt" % (k + 1, parts),
             rows[k * MAX_UPLOAD_ROWS:(k + 1) * MAX_UPLOAD_ROWS]) for k in range(parts)]


def main():
    path = os.path.abspath(sys.argv[1])
    version = sys.argv[2]
    folder = os.path.dirname(path)
    notes = []
    with open(path, "rb") as f:
        data = f.read()
    if path.lower().endswith(".csv"):
        rows, notes, refusal = load_table(data)
    else:
        rows, refusal = load(data)
    if refusal:
        sys.exit('cannot prepare "%s": %s' % (path, refusal))
    today = datetime.date.today()
    read, removed = len(rows), []
    out = ["Today's Date: " + today.strftime("%m/%d/%y"),
           "File being reviewed: " + path] + notes + ["", "Potential Errors"]
    for heading, blank, run in (("1. TIN QUALITY.", False, tin_pass),
                                ("2. TIN DUPLICATES.", True, duplicate_pass),
                                ("3. TIN TYPE QUALITY.", True, type_pass),
                                ("4. NAME QUALITY.", True, name_pass),
                                ("5. TIN WARNINGS.", True, warning_pass),
                                ("6. NAME WARNINGS.", True, name_warning_pass)):
        out += [SEP, "", heading] + ([""] if blank else [])
        gone = set(run(out, rows))
        removed.append(len(gone))
        rows = [r for i, r in enumerate(rows) if i not in gone]
        out.append("")
    if not rows:
        passes = ["TIN quality pass", "duplicate TIN pass", "TIN type pass", "name pass"]
        counts = ["the %s %s" % (p, format(k, ",")) for p, k in zip(passes, removed)]
        counts[0] = counts[0].replace(" pass ", " pass removed ", 1)
        sys.exit('No row of "%s" can be uploaded: of its %s row%s, %s and %s. Nothing was written; '
                 "the files of earlier runs are as they were." % (
                     path, format(read, ","), "" if read == 1 else "s", ", ".join(counts[:-1]), counts[-1]))
    uploads = upload_names(rows)
    out += ["", "All of the errors listed above have been corrected.  The new file 'Ready for",
            "TIN Match.txt' is set to upload.", "", "Total rows: %d" % len(rows)]
    if len(uploads) == 1:
        out.append("Upload file: " + uploads[0][0])
    else:
        out.append("Upload files (the service takes at most 100,000 rows a file):")
        out += ["  %s - %d rows" % (name, len(part)) for name, part in uploads]
    out += ["List SHA-256: " + hashlib.sha256(data).hexdigest(), "Kestrin version: " + version]
    out += ["", "For help with TIN Matching, see the IRS page on Taxpayer Identification Number Matching:",
            "https://www.irs.gov/tax-professionals/taxpayer-identification-number-tin-matching"]
    for entry in os.listdir(folder):
        if entry != os.path.basename(path) and (entry == "Ready for TIN Match.txt" or UPLOAD_PART.match(entry)):
            os.remove(os.path.join(folder, entry))
    for name, part in uploads:
        with open(os.path.join(folder, name), "wb") as f:
            f.write("".join("%s;%s;%s;%s\r\n" % tuple(r[:4]) for r in part).encode())
    with open(os.path.join(folder, "Potential Errors.txt"), "wb") as f:
        f.write("".join(line + "\r\n" for line in out).encode())
    print("File is ready.")


if __name__ == "__main__":
    main()
