#!/usr/bin/env bash
# Renders the application's pictures from their SVG drawings into the PNGs
# that are committed beside them (run after changing an SVG).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
install_packages librsvg2-bin
cd app/res
for size in 16 32 48 64 128 256; do
  rsvg-convert --width "$size" --height "$size" kestrin.svg --output "kestrin-$size.png"
done
rsvg-convert --width 120 --height 92 tip.svg --output tip.png
# The Windows icon: the PNGs as they are, in one .ico (Windows reads PNG
# entries since Vista), for app/res/kestrin.rc.
python3 - kestrin.ico kestrin-{16,32,48,64,128,256}.png <<'PY'
import struct, sys
out, pngs = sys.argv[1], sys.argv[2:]
images = [open(name, "rb").read() for name in pngs]
entries, offset = b"", 6 + 16 * len(images)
for data in images:
    width, height = struct.unpack(">II", data[16:24])
    # A side of 256 is written as 0.
    entries += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(data), offset)
    offset += len(data)
with open(out, "wb") as ico:
    ico.write(struct.pack("<HHH", 0, 1, len(images)) + entries + b"".join(images))
PY
