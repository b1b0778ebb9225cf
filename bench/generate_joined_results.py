#!/usr/bin/python3
"""Writes the service's results for a prepared payee list: one results file
per upload file, as the service answers each, with a code for every line
(fixed seed; mostly matches), "TYPE;TIN;NAME;CODE" or, for a line with an
account number, "TYPE;TIN;NAME;ACCOUNT;CODE", with CR LF endings. The last
file is padded with lines of TINs the list does not have, up to LINES lines
in all.

Usage: generate_joined_results.py LINES OUT_FOLDER UPLOAD...
"""

import os
import random
import re
import sys

# As generate_results.py: mostly matches, as a cleaned upload gets back.
CODES = ["0"] * 70 + ["1", "2", "3", "3", "4", "5"] + ["6"] * 8 + ["7"] * 8 + ["8"] * 2


def main():
    lines, folder = int(sys.argv[1]), sys.argv[2]
    # "(2 of 10)" before "(10 of 10)", whatever order the shell gave them in.
    uploads = sorted(sys.argv[3:], key=lambda p: [int(n) for n in re.findall(r"\d+", p)])
    rng = random.Random(4)
    os.makedirs(folder, exist_ok=True)
    written = 0
    for part, upload in enumerate(uploads, start=1):
        out_path = os.path.join(folder, "results %02d of %02d.txt" % (part, len(uploads)))
        with open(upload, "rb") as source, open(out_path, "wb") as out:
            for line in source:
                kind, tin, name, account = line.rstrip(b"\r\n").split(b";", 3)
                fields = [kind, tin, name] + ([account] if account else [])
                out.write(b";".join(fields + [rng.choice(CODES).encode()]) + b"\r\n")
                written += 1
            if part == len(uploads):
                for i in range(max(0, lines - written)):
                    # No row of the list has this name, whatever its TIN.
                    out.write(b"1;9%08d;NOT IN THE LIST;%s\r\n" % (i, rng.choice(CODES).encode()))


if __name__ == "__main__":
    main()
