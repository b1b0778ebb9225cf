#!/usr/bin/python3
"""Parses kestrin-cli's --json output strictly and flattens it for the tests.

Usage: flatten_json_lines.py OUTPUT

Every line of OUTPUT must be one JSON object; anything else is an error
(exit 1). Prints, per object, "N.key=value" lines with nested keys joined by
"." and values in JSON form (strings quoted), so the tests compare values a
JSON parser read, not the text kestrin-cli wrote. Paths come back as the
bytes they were (surrogateescape).
"""

import json
import sys


def flatten(prefix, value, out):
    if isinstance(value, dict):
        for key, item in value.items():
            flatten(prefix + "." + key, item, out)
    else:
        out.append("%s=%s" % (prefix, json.dumps(value, ensure_ascii=False)))


def main():
    with open(sys.argv[1], "rb") as output:
        lines = output.read().split(b"\n")
    if lines[-1] != b"":
        print("output does not end with a line end")
        return 1
    flat = []
    for number, line in enumerate(lines[:-1]):
        value = json.loads(line.decode("utf-8"))
        if not isinstance(value, dict):
            print("line %d is not an object" % number)
            return 1
        flatten(str(number), value, flat)
    sys.stdout.buffer.write(
        "\n".join(flat).encode("utf-8", "surrogateescape") + b"\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
