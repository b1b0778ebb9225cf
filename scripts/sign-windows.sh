#!/usr/bin/env bash
# Signs Windows programs and installers in place (Authenticode, SHA-256, with osslsigncode)
# when a certificate is given, and leaves them unsigned otherwise:
#
#   KESTRIN_SIGN_CERTIFICATE=kestrin.p12 KESTRIN_SIGN_PASSWORD_FILE=password.txt \
#     bash scripts/sign-windows.sh FILE...
#
# KESTRIN_SIGN_CERTIFICATE    the code-signing certificate with its private key and its
#                             chain, as a PKCS#12 file (.pfx, .p12)
# KESTRIN_SIGN_PASSWORD_FILE  a file holding the PKCS#12 file's password; osslsigncode reads
#                             it itself, so the password is on no command line, in no
#                             environment and in no log
# KESTRIN_SIGN_TIMESTAMP_URL  optional: an RFC 3161 time-stamping server, whose countersignature
#                             keeps the signatures valid after the certificate expires
#
# scripts/build-windows.sh signs through this the two programs before they are packed
# (cmake/windows/sign-programs.cmake) and then the installer.
set -euo pipefail

say() { printf 'sign-windows: %s\n' "$*" >&2; }

certificate=${KESTRIN_SIGN_CERTIFICATE:-}
password_file=${KESTRIN_SIGN_PASSWORD_FILE:-}
if [ -z "$certificate" ] && [ -z "$password_file" ]; then
  exit 0 # no certificate: unsigned
fi
if [ -z "$certificate" ] || [ -z "$password_file" ]; then
  say "KESTRIN_SIGN_CERTIFICATE and KESTRIN_SIGN_PASSWORD_FILE go together: both or neither"
  exit 2
fi
for file in "$certificate" "$password_file"; do
  [ -r "$file" ] || {
    say "cannot read $file"
    exit 2
  }
done

timestamp=()
if [ -n "${KESTRIN_SIGN_TIMESTAMP_URL:-}" ]; then
  timestamp=(-ts "$KESTRIN_SIGN_TIMESTAMP_URL")
fi
for file in "$@"; do
  log=$(mktemp)
  # -n names what was signed, as Windows' warning shows it.
  if ! osslsigncode sign -pkcs12 "$certificate" -readpass "$password_file" -h sha256 \
    -n Kestrin "${timestamp[@]}" -in "$file" -out "$file.signed" >"$log" 2>&1; then
    cat "$log" >&2
    rm -f "$log" "$file.signed"
    say "could not sign $file"
    exit 1
  fi
  rm -f "$log"
  chmod --reference="$file" "$file.signed"
  mv "$file.signed" "$file"
  say "signed $(basename "$file")"
done
