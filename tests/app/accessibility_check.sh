#!/usr/bin/env bash
# Runs accessibility_check.py on the built program: a private session bus,
# which starts the accessibility bus and its registry when the program asks
# for them (at-spi2-core's D-Bus services), and a desktop of the test's own
# whose default program for folders and for text files notes what it is asked
# to open. A second desktop's program for folders cannot be started.
#   tests/app/accessibility_check.sh BUILD-DIR   (on an X display)
set -euo pipefail
build=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

mkdir -p "$scratch/data/applications" "$scratch/config" "$scratch/broken-data/applications" \
  "$scratch/broken-config"
cat >"$scratch/data/applications/kestrin-test-opener.desktop" <<EOF
[Desktop Entry]
Type=Application
Name=Opener of the test
Exec=/bin/sh -c 'echo "\$1" >>$scratch/opened' opener %u
MimeType=inode/directory;text/plain;
NoDisplay=true
EOF
cat >"$scratch/broken-data/applications/kestrin-test-broken.desktop" <<EOF
[Desktop Entry]
Type=Application
Name=A file manager that is not there
Exec=$scratch/no-such-program %u
MimeType=inode/directory;text/plain;
NoDisplay=true
EOF
for config in config:opener broken-config:broken; do
  cat >"$scratch/${config%%:*}/mimeapps.list" <<EOF
[Default Applications]
inode/directory=kestrin-test-${config##*:}.desktop
text/plain=kestrin-test-${config##*:}.desktop
EOF
done

export XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/config"
# GTK's accessibility bridge is on unless switched off; a session bus of
# the test's own, so nothing of the machine's answers.
unset NO_AT_BRIDGE GTK_A11Y DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS
exec dbus-run-session -- /usr/bin/python3 "$here/accessibility_check.py" \
  "$build/app/kestrin" "$scratch"
