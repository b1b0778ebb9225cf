#!/usr/bin/env bash
# Many small runs: times `kestrin-cli prepare` of a one-row list and `convert`
# of a one-line results file (each over the outputs of the run before, as a
# clerk runs them again) next to `kestrin-cli --version` and an empty C++
# program, counts the syncs each run makes and the shared objects the program
# maps, and prints the ratios.
#   bench/small_runs_bench.sh     (build first: scripts/build.sh release)
# KESTRIN_CLI=path times another build of kestrin-cli (e.g. an older one).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
install_packages "${kestrin_bench[@]}"
cli="${KESTRIN_CLI:-$PWD/build/release/cli/kestrin-cli}"
[ -x "$cli" ] || { echo "build first: scripts/build.sh release" >&2; exit 1; }

# On the build folder's file system, where the outputs of real runs go: a
# sync there costs what a clerk's disk makes it cost.
data="$PWD/bench/data/small"
mkdir -p "$data"
printf '1;123456780;ACME SUPPLY;\r\n' >"$data/payees.txt"
printf '1;123456780;ACME SUPPLY;0\r\n' >"$data/results.txt"
printf 'int main() { return 0; }\n' >"$data/empty.cpp"
c++ -O2 "$data/empty.cpp" -o "$data/empty"
"$cli" prepare "$data/payees.txt" >/dev/null
"$cli" convert "$data/results.txt" >/dev/null

hyperfine -N --warmup 5 --runs 100 --export-json "$data/times.json" \
  -n prepare "$cli prepare $data/payees.txt" \
  -n convert "$cli convert $data/results.txt" \
  -n version "$cli --version" \
  -n empty "$data/empty"

# The syncs of one run of each, and what the dynamic loader maps.
syncs() {
  strace -f -c -e trace=fsync,fdatasync,sync_file_range,syncfs "$@" 2>&1 >/dev/null |
    awk '$NF ~ /sync/ { total += $4 } END { print total + 0 }'
}
prepare_syncs=$(syncs "$cli" prepare "$data/payees.txt")
convert_syncs=$(syncs "$cli" convert "$data/results.txt")
objects=$(ldd "$cli" | grep -cv -e linux-vdso -e ld-linux)

echo
python3 - "$data/times.json" "$prepare_syncs" "$convert_syncs" "$objects" <<'PY'
import json, sys
runs = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
ms = lambda name, key="median": runs[name][key] * 1000
print(f"{'(wall: median; user, system: means)':44}{'wall':>10}{'user':>9}{'system':>9}")
for name, what in [("prepare", "prepare, a one-row list"), ("convert", "convert, a one-line results file"),
                   ("version", "kestrin-cli --version (start-up)"), ("empty", "empty C++ program")]:
    print(f"{what:44}{ms(name):8.2f}ms{ms(name, 'user'):7.2f}ms{ms(name, 'system'):7.2f}ms")
print()
print(f"{'syncs, prepare (two outputs, journal, folder)':44}{sys.argv[2]:>10}")
print(f"{'syncs, convert (the workbook, its folder)':44}{sys.argv[3]:>10}")
print(f"{'shared objects kestrin-cli maps':44}{sys.argv[4]:>10}")
print()
print(f"{'prepare of one row / --version':44}{ms('prepare') / ms('version'):10.2f}")
print(f"{'convert of one line / --version':44}{ms('convert') / ms('version'):10.2f}")
print(f"{'--version / empty C++ program':44}{ms('version') / ms('empty'):10.2f}   target <= 5")
PY
