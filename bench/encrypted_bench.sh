#!/usr/bin/env bash
# Times `kestrin-cli prepare` on password-protected lists next to the same
# lists unencrypted: 100,000 rows as Agile and Standard .xlsx and as AES .ods,
# 65,535 rows as RC4 CryptoAPI and XOR .xls; then the key derivation alone
# (Excel's 100,000 SHA-512 spins, tried twice: Excel's default password, then
# the right one) on the small fixture, and msoffcrypto-tool decrypting the
# 100,000-row .xlsx as a yardstick.
#   bench/encrypted_bench.sh [ROWS]     (build first: scripts/build.sh release)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/packages.sh
# The fixtures' encrypter needs olefile and cryptography; msoffcrypto-tool is
# the yardstick.
install_packages "${kestrin_bench[@]}" python3-olefile python3-cryptography python3-msoffcrypto-tool
rows="${1:-100000}"
cli="$PWD/build/release/cli/kestrin-cli"
[ -x "$cli" ] || { echo "build first: scripts/build.sh release" >&2; exit 1; }
py=/usr/bin/python3

data="$PWD/bench/data/encrypted"
mkdir -p "$data"
echo kestrin >"$data/password.txt"
for list in "payees-$rows.xlsx" "payees-$rows.ods" payees-65535.xls; do
  [ -f "$data/$list" ] || $py bench/gen_sheet_lists.py "${list//[^0-9]/}" "$data/$list"
done
# The fixtures' encrypter, made from the file formats apart from Kestrin's code.
$py - "$data" "$rows" <<'PY'
import os, sys
sys.path.insert(0, "tests/fixtures/sheets")
import olefile
import office_encryption as enc
data, rows = sys.argv[1], sys.argv[2]
def write(name, make):
    path = os.path.join(data, name)
    if not os.path.exists(path):
        with open(path, "wb") as f:
            f.write(make())
xlsx = open(os.path.join(data, "payees-%s.xlsx" % rows), "rb").read()
write("agile-%s.xlsx" % rows, lambda: enc.encrypt_agile(xlsx, "kestrin"))
write("standard-%s.xlsx" % rows, lambda: enc.encrypt_standard(xlsx, "kestrin"))
ods = open(os.path.join(data, "payees-%s.ods" % rows), "rb").read()
write("aes-%s.ods" % rows, lambda: enc.encrypt_odf(ods, "kestrin"))
stream = olefile.OleFileIO(os.path.join(data, "payees-65535.xls")).openstream("Workbook").read()
write("xor-65535.xls", lambda: enc.compound_file([("Workbook", enc.encrypt_xls_xor(stream, "kestrin"))]))
write("cryptoapi-65535.xls",
      lambda: enc.compound_file([("Workbook", enc.encrypt_xls_rc4_cryptoapi(stream, "kestrin"))]))
PY
password="--password-file $data/password.txt"
small="$PWD/tests/fixtures/sheets"
hyperfine --warmup 1 --runs 10 --export-json "$data/results.json" --export-markdown "$data/results.md" \
  -n "plain .xlsx" "$cli prepare -o $data $data/payees-$rows.xlsx" \
  -n "Agile .xlsx" "$cli prepare -o $data $password $data/agile-$rows.xlsx" \
  -n "Standard .xlsx" "$cli prepare -o $data $password $data/standard-$rows.xlsx" \
  -n "plain .ods" "$cli prepare -o $data $data/payees-$rows.ods" \
  -n "AES .ods" "$cli prepare -o $data $password $data/aes-$rows.ods" \
  -n "plain .xls" "$cli prepare -o $data $data/payees-65535.xls" \
  -n "RC4 CryptoAPI .xls" "$cli prepare -o $data $password $data/cryptoapi-65535.xls" \
  -n "XOR .xls" "$cli prepare -o $data $password $data/xor-65535.xls" \
  -n "small plain .xlsx" "$cli prepare -o $data $small/libreoffice.xlsx" \
  -n "small Agile .xlsx, 100,000 spins" "$cli prepare -o $data $password $small/encrypted-agile.xlsx" \
  -n "msoffcrypto-tool decrypting the Agile .xlsx" \
  "msoffcrypto-tool -p kestrin $data/agile-$rows.xlsx $data/decrypted.xlsx"

$py - "$data/results.json" <<'PY'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
# CPU time (user) is steadier than wall time on a shared machine.
mean = {r["command"]: r["mean"] for r in results}
user = {r["command"]: r["user"] for r in results}
print()
for encrypted, plain in (("Agile .xlsx", "plain .xlsx"), ("Standard .xlsx", "plain .xlsx"),
                         ("AES .ods", "plain .ods"), ("RC4 CryptoAPI .xls", "plain .xls"),
                         ("XOR .xls", "plain .xls")):
    print("%-20s wall %.3f s (plain %.3f s); user %.3f s (plain %.3f s, %+.3f s)"
          % (encrypted, mean[encrypted], mean[plain], user[encrypted], user[plain],
             user[encrypted] - user[plain]))
spins = user["small Agile .xlsx, 100,000 spins"] - user["small plain .xlsx"]
print("two Agile key derivations of 100,000 SHA-512 spins: %.0f ms user (%.0f ms each); "
      "the small file opens in %.0f ms wall" % (spins * 1000, spins * 500,
                                                mean["small Agile .xlsx, 100,000 spins"] * 1000))
print("msoffcrypto-tool decrypting the Agile .xlsx: %.3f s wall, %.3f s user"
      % (mean["msoffcrypto-tool decrypting the Agile .xlsx"],
         user["msoffcrypto-tool decrypting the Agile .xlsx"]))
PY
