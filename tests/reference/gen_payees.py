#!/usr/bin/env python3
"""Writes a payee list of N rows with every kind of fault the passes look for.

Usage: gen_payees.py ROWS OUT [--same-tin]
  --same-tin  every row carries the same TIN (the duplicate pass's worst case)
"""
import random
import sys

WORDS = ["ACME", "NORTHWIND", "CONTOSO", "FABRIKAM", "TRADERS", "SUPPLY", "LLC", "INC.",
         "O'BRIEN", "SMITH-JONES", "(USA)", "HOLDINGS", "J.R.", "PLUMBING", "&", "SONS",
         "CAFÉ", "#5", "A/B", "CONSULTING", "GROUP", "PAYROLL", "SERVICES",
         # accented letters, typed punctuation and other scripts
         "MUÑOZ", "Renée", "STRAßE", "ØSTERGÅRD", "ŁÓDŹ", "ÆBLE", "Œuvre", "Ðorđe", "Þór",
         "Rene\u0301e", "O’NEIL", "LEE–ROE", "“BEST”", "NO\u00a0BREAK", "ЗАО", "ﬁne", "Ω"]


def tin_for(rng, i):
    kind = rng.random()
    if kind < 0.01:
        return ""                                   # empty
    if kind < 0.02:
        return str(rng.randrange(10**4, 10**8))     # too short
    if kind < 0.03:
        return "%02d-%07d" % (rng.randrange(100), rng.randrange(10**7))  # too long, hyphens
    if kind < 0.04:
        return "12A45678B"                          # non-numeric
    if kind < 0.045:
        return rng.choice(["123456789", "999999999", "000000000"])  # placeholder
    if kind < 0.10 and i > 0:
        return None                                 # repeat an earlier TIN
    return "%09d" % rng.randrange(1, 10**9)


def name_for(rng):
    kind = rng.random()
    if kind < 0.01:
        return "..."                                # empty after cleaning
    if kind < 0.03:
        return " ".join(rng.choice(WORDS) for _ in range(14))  # over 70 characters
    return " ".join(rng.choice(WORDS) for _ in range(rng.randrange(1, 5)))


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    rows, out = int(sys.argv[1]), sys.argv[2]
    same_tin = "--same-tin" in sys.argv[3:]
    rng = random.Random(1099)
    seen = []
    with open(out, "wb") as f:
        for i in range(rows):
            tin = "101010101" if same_tin else tin_for(rng, i)
            if tin is None:
                tin = rng.choice(seen)
            elif len(seen) < 50000:
                seen.append(tin)
            kind = "4" if rng.random() < 0.01 else rng.choice("123")
            line = "%s;%s;%s;\r\n" % (kind, tin, name_for(rng))
            # Some lines as a Windows program saves them, where the code page can.
            try:
                data = line.encode("cp1252") if rng.random() < 0.05 else line.encode("utf-8")
            except UnicodeEncodeError:
                data = line.encode("utf-8")
            f.write(data)


if __name__ == "__main__":
    main()
