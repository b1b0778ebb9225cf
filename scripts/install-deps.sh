#!/usr/bin/env bash
# Installs every Debian package Kestrin needs to build, test and benchmark.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git ccache
  libgtest-dev libgmock-dev libbenchmark-dev
  libwxgtk3.2-dev libx11-dev
  libxlsxwriter-dev zlib1g-dev libzip-dev libexpat1-dev libutf8proc-dev nettle-dev
  clang libclang-rt-14-dev clang-format
  xvfb xauth x11-utils imagemagick xdotool openbox librsvg2-bin appstream desktop-file-utils
  python3 python3-openpyxl python3-xlsxwriter python3-xlwt python3-xlrd xlsx2csv libreoffice-calc-nogui
  hyperfine time
  dpkg-dev fakeroot file man-db bash-completion unzip
)

if [ "$(id -u)" -ne 0 ]; then
  echo "install-deps: run as root (apt-get needs it)" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y --no-install-recommends "${packages[@]}"
