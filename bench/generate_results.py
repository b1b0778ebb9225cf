#!/usr/bin/python3
"""Writes a results file like the service's: LINES lines "TYPE;TIN;NAME;CODE"
with CR LF endings, a fixed seed so every run gets the same bytes, and about
one line in a hundred malformed (empty, short, an unknown code).

Usage: generate_results.py LINES OUTPUT
"""

import random
import sys

WORDS = ["ACME", "SUPPLY", "JONES", "SMITH", "HOLDINGS", "LLC", "INC", "TRUST", "O'NEIL",
         "ROE", "CONSULTING", "GROUP", "PARTNERS", "MARIA", "JOHN", "EAST", "WEST", "&"]
# Mostly matches, as a cleaned upload gets back.
CODES = ["0"] * 70 + ["1", "2", "3", "3", "4", "5"] + ["6"] * 8 + ["7"] * 8 + ["8"] * 2


def line(rng):
    kind = rng.random()
    tin = "%09d" % rng.randrange(10**8, 10**9)
    name = " ".join(rng.choice(WORDS) for _ in range(rng.randint(1, 5)))
    if kind < 0.004:
        return ""
    if kind < 0.008:
        return "%d;%s;%s" % (rng.randint(1, 3), tin, name)
    if kind < 0.01:
        return "%d;%s;%s;%d" % (rng.randint(1, 3), tin, name, rng.randint(9, 99))
    return "%d;%s;%s;%s" % (rng.randint(1, 3), tin, name, rng.choice(CODES))


def main():
    count, path = int(sys.argv[1]), sys.argv[2]
    rng = random.Random(4)
    with open(path, "w", encoding="ascii", newline="") as out:
        for _ in range(count):
            out.write(line(rng) + "\r\n")


if __name__ == "__main__":
    main()
