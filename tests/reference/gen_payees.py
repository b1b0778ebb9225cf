#!/usr/bin/env python3
"""Writes a payee list of N rows with every kind of fault the passes look for.

Usage: gen_payees.py ROWS OUT [--same-tin | --plain | --plain-repeated | --export vendors|people]
  --same-tin  every row carries the same TIN (the duplicate pass's worst case)
  --plain     a list as most payers keep it: people's names on SSN rows and
              businesses' names on EIN rows, few of them on more than one row,
              nine-digit TINs, about one row in a hundred with a fault
  --plain-repeated  plain names drawn from two dozen words, so that nearly
              every name is on many rows, and SSN and EIN rows alike hold
              business words (the plain list of earlier rounds)
  --export    a .csv as an accounting or payroll program exports it, with the
              same faults: vendors (title rows, then Vendor ID, Vendor Name,
              City, Tax ID and TIN Type columns) or people (Employee ID, Last
              Name, First Name, Middle Initial, SSN and Department columns)
Some rows carry an account number (clean, or with characters the service does
not take), and now and then a blank line stands between rows.
"""
import csv
import random
import sys

WORDS = ["ACME", "NORTHWIND", "CONTOSO", "FABRIKAM", "TRADERS", "SUPPLY", "LLC", "INC.",
         "O'BRIEN", "SMITH-JONES", "(USA)", "HOLDINGS", "J.R.", "PLUMBING", "&", "SONS",
         "CAFÉ", "#5", "A/B", "CONSULTING", "GROUP", "PAYROLL", "SERVICES",
         # accented letters, typed punctuation and other scripts
         "MUÑOZ", "Renée", "STRAßE", "ØSTERGÅRD", "ŁÓDŹ", "ÆBLE", "Œuvre", "Ðorđe", "Þór",
         "Rene\u0301e", "O’NEIL", "LEE–ROE", "“BEST”", "NO\u00a0BREAK", "ЗАО", "ﬁne", "Ω",
         # words the name rules look for: LAST, FIRST, trade names, titles, suffixes
         "SMITH,", "DBA", "d/b/a", "T/A", "C/O", "ATTN:", "FBO", "MR", "Dr.", "JR", "III",
         "TRUST", "ESTATE", "THE", "JANE", "DOE"]
FIRST = ["JOHN", "MARY", "José", "ANN", "LI", "O'NEIL", "JEAN-PAUL"]
LAST = ["SMITH", "GARCIA", "NGUYEN", "SMITH-JONES", "O'BRIEN", "DE LA CRUZ", "MUÑOZ"]


def tin_for(rng, i):
    kind = rng.random()
    if kind < 0.01:
        return ""                                   # empty
    if kind < 0.02:
        return str(rng.randrange(10**4, 10**8))     # too short
    if kind < 0.025:
        return "%02d-%07d" % (rng.randrange(100), rng.randrange(10**7))  # nine digits, hyphens
    if kind < 0.03:
        return rng.choice(["%03d %02d %04d", " %03d-%02d-%04d", "%03d-%02d-%05d"]) % (
            rng.randrange(1000), rng.randrange(100), rng.randrange(10**4))  # spaces, too long
    if kind < 0.04:
        return "12A45678B"                          # non-numeric
    if kind < 0.045:
        return rng.choice(["123456789", "999999999", "000000000"])  # placeholder
    if kind < 0.10 and i > 0:
        return None                                 # repeat an earlier TIN
    return "%09d" % rng.randrange(1, 10**9)


# Made-up names built from syllables, a few thousand of each kind: enough
# that a million rows repeat few names, as a payer's list of people and
# businesses does.
SYLLABLES = ["BAR", "KEN", "MOR", "LIN", "DA", "VIS", "TOR", "EL", "AN", "SON", "RI", "GAN",
             "MAR", "TEN", "WOOD", "HAL", "BER", "LEY", "CO", "RA", "NOV", "ST", "FIELD", "MAN"]
FIRST_NAMES = sorted({a + b for a in SYLLABLES for b in SYLLABLES[:12]})
LAST_NAMES = sorted({a + b + c for a in SYLLABLES for b in SYLLABLES[6:18] for c in SYLLABLES[12:]})
BUSINESS_WORDS = ["SUPPLY", "TRADERS", "HOLDINGS", "PLUMBING", "CONSULTING", "PAYROLL",
                  "CLEANING", "ROOFING", "DENTAL", "FARMS", "MOTORS", "BAKERY"]
BUSINESS_ENDINGS = ["LLC", "INC", "CO", "CORP", "GROUP", "SERVICES", "PARTNERS", "", "", ""]


def person_name(rng):
    """FIRST [M] LAST, as an SSN row holds it."""
    middle = [rng.choice("ABCDEFGHJKLMNPRSTW")] if rng.random() < 0.5 else []
    return " ".join([rng.choice(FIRST_NAMES)] + middle + [rng.choice(LAST_NAMES)])


def business_name(rng):
    """A business's name, as an EIN row holds it."""
    words = [rng.choice(LAST_NAMES), rng.choice(LAST_NAMES)] if rng.random() < 0.7 else \
        [rng.choice(LAST_NAMES), rng.choice(BUSINESS_WORDS)]
    ending = rng.choice(BUSINESS_ENDINGS)
    return " ".join(words + ([ending] if ending else []))


PLAIN_WORDS = ["ACME", "NORTHWIND", "CONTOSO", "FABRIKAM", "TRADERS", "SUPPLY", "LLC", "INC",
               "HOLDINGS", "PLUMBING", "SONS", "CONSULTING", "GROUP", "PAYROLL", "SERVICES",
               "JOHN", "MARY", "SMITH", "GARCIA", "LEE", "NGUYEN", "BROWN", "SMITH-JONES", "&"]


EIN_PREFIXES = [p for p in range(1, 100) if p not in (7, 8, 9, 17, 18, 19, 28, 29, 49, 69, 70,
                                                     78, 79, 89, 96, 97)]


def plain_tin(rng, kind):
    """A TIN that may have been issued as its type says."""
    if kind == "1":
        return "%02d%07d" % (rng.choice(EIN_PREFIXES), rng.randrange(10**7))
    area = rng.randrange(1, 899)
    return "%03d%02d%04d" % (area + (area >= 666), rng.randrange(1, 100), rng.randrange(1, 10**4))


def account_for(rng):
    kind = rng.random()
    if kind < 0.90:
        return None
    if kind < 0.96:
        return "A%07d" % rng.randrange(10**7)                 # sent as it is
    if kind < 0.98:
        return "ACCT %d-%d" % (rng.randrange(100), rng.randrange(1000))  # spaces, hyphens
    if kind < 0.99:
        return "".join(rng.choice("ABCDEFGHJK0123456789") for _ in range(26))  # over 20
    return rng.choice(["#/-", "NÚM %d" % rng.randrange(10), " ", "7"])


def name_for(rng):
    kind = rng.random()
    if kind < 0.01:
        return "..."                                # empty after cleaning
    if kind < 0.03:
        return " ".join(rng.choice(WORDS) for _ in range(14))  # over 40 characters
    if kind < 0.06:                                 # LAST, FIRST [MIDDLE] [SUFFIX]
        after = [rng.choice(FIRST)] + rng.choice([[], ["A."], ["JR"], ["MARIE", "ANN"]])
        return rng.choice(LAST) + rng.choice([", ", ","]) + " ".join(after)
    if kind < 0.08:                                 # a person's name with middle names
        return " ".join([rng.choice(FIRST)] + [rng.choice(FIRST + LAST) for _ in range(5)] +
                        [rng.choice(LAST)] + rng.choice([[], ["JR"]]))
    if kind < 0.10:                                 # a trade name
        return rng.choice(LAST) + " " + rng.choice(["DBA", "D/B/A", "aka"]) + " " + \
            " ".join(rng.choice(WORDS) for _ in range(2))
    return " ".join(rng.choice(WORDS) for _ in range(rng.randrange(1, 5)))


TYPE_CELLS = ["EIN", "SSN", "ITIN", "1", "2", "3", "", "ein", " Ssn ", "Supplier", "4"]
CITIES = ["Springfield", "Shelbyville", "Ogdenville", "North Haverbrook", "Capital City"]


def tin_cell(rng, i, seen):
    tin = tin_for(rng, i)
    if tin is None:
        tin = rng.choice(seen)
    elif len(seen) < 50000:
        seen.append(tin)
    return tin


def write_export(rows, out, shape):
    """A .csv export of ROWS payees, UTF-8, with blank rows now and then."""
    rng = random.Random(1099)
    seen = []
    with open(out, "w", encoding="utf-8", newline="") as f:
        writer = csv.writer(f, lineterminator="\r\n")
        if shape == "vendors":
            writer.writerow(["Vendor list for 1099 filing"])
            writer.writerow(["Printed 01/15/2025"])
            writer.writerow([])
            writer.writerow(["Vendor ID", "Vendor Name", "City", "Tax ID", "TIN Type"])
            width = 5
        else:
            writer.writerow(["Employee ID", "Last Name", "First Name", "Middle Initial", "SSN",
                             "Department"])
            width = 6
        for i in range(rows):
            if rng.random() < 0.005:
                writer.writerow([""] * width)  # a blank row
            account = account_for(rng) or ""
            tin = tin_cell(rng, i, seen)
            if shape == "vendors":
                writer.writerow([account, name_for(rng), rng.choice(CITIES), tin,
                                 rng.choice(TYPE_CELLS)])
            else:
                last = rng.choice(LAST) if rng.random() < 0.9 else name_for(rng)
                first = rng.choice(FIRST + [""])
                middle = rng.choice(["", "", "A.", "Q", "MARIE"])
                writer.writerow([account, last, first, middle, tin, rng.choice(["Sales", "Ops"])])


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    rows, out = int(sys.argv[1]), sys.argv[2]
    if "--export" in sys.argv[3:]:
        write_export(rows, out, sys.argv[sys.argv.index("--export") + 1])
        return
    same_tin = "--same-tin" in sys.argv[3:]
    repeated = "--plain-repeated" in sys.argv[3:]
    plain = repeated or "--plain" in sys.argv[3:]
    rng = random.Random(1099)
    seen = []
    with open(out, "wb") as f:
        for i in range(rows):
            if plain and rng.random() < 0.99:
                kind = rng.choice("12")
                if repeated:
                    name = " ".join(rng.choice(PLAIN_WORDS) for _ in range(rng.randrange(1, 5)))
                else:
                    name = person_name(rng) if kind == "2" else business_name(rng)
                f.write(("%s;%s;%s;\r\n" % (kind, plain_tin(rng, kind), name)).encode())
                continue
            tin = "101010101" if same_tin else tin_for(rng, i)
            if tin is None:
                tin = rng.choice(seen)
            elif len(seen) < 50000:
                seen.append(tin)
            kind = "4" if rng.random() < 0.01 else rng.choice("123")
            account = account_for(rng)
            line = "%s;%s;%s;%s\r\n" % (kind, tin, name_for(rng), account or "")
            if account is not None and rng.random() < 0.1:
                line = line[:-2] + ";MORE\r\n"    # a further field, not read
            if rng.random() < 0.005:
                line = rng.choice(["\r\n", "   \r\n", "\t\r\n"]) + line  # a blank line first
            # Some lines as a Windows program saves them, where the code page can.
            try:
                data = line.encode("cp1252") if rng.random() < 0.05 else line.encode("utf-8")
            except UnicodeEncodeError:
                data = line.encode("utf-8")
            f.write(data)


if __name__ == "__main__":
    main()
