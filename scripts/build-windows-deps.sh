#!/usr/bin/env bash
# Builds the third-party libraries of the Windows cross build (MinGW-w64, x86_64, static)
# from Debian 12's source packages into one prefix, and caches that prefix outside the clone.
#
#   prefix=$(bash scripts/build-windows-deps.sh)      # as root, on Debian 12
#
# stdout is the prefix's path and nothing else; progress goes to stderr, one line per step.
# A step's own output goes to a log, shown only when the step fails.
#
# The cache is $KESTRIN_MINGW_CACHE (default /var/cache/kestrin-mingw): <key>.tar.gz, <key>.txt
# (what went into the key) and the unpacked <key>/. The key hashes the source packages'
# versions, this script, the patches in scripts/mingw-patches/ and the toolchain file (the
# build recipe) and the versions of the compiler packages, so a change to any of them builds
# afresh, and a second run with the same key only unpacks (or reuses) the prefix.
# KESTRIN_MINGW_JOBS sets the build jobs (default: every core).
#
# The libraries are compiled without the paths of this machine (-ffile-prefix-map: their
# sources are named from the work folder, their headers from the prefix), so the programs
# that link them hold no build-machine paths either.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
toolchain=$repo/cmake/mingw-w64-x86_64.cmake
patches=$repo/scripts/mingw-patches
cache=${KESTRIN_MINGW_CACHE:-/var/cache/kestrin-mingw}
jobs=${KESTRIN_MINGW_JOBS:-$(nproc)}
triplet=x86_64-w64-mingw32

# The compiler and what it links with: their versions are part of the key.
toolchain_packages=(
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  mingw-w64-x86-64-dev libz-mingw-w64-dev cmake
)
# Source packages, taken from bookworm itself (point releases included) so that the same
# mirror gives the same versions however its security suite is configured.
sources=(
  libpng1.6 expat utf8proc libzip libxlsxwriter nettle libxml2 googletest wxwidgets3.2
)

say() { printf '%s\n' "build-windows-deps: $*" >&2; }
die() {
  say "$*"
  exit 1
}

if [ "$(id -u)" -ne 0 ]; then
  die "run as root (it installs packages with apt-get)"
fi

# --- Debian packages and the source index -------------------------------------------------

export DEBIAN_FRONTEND=noninteractive
setup_log=$(mktemp /tmp/kestrin-mingw-apt.XXXXXX.log)

quietly() { # runs a command with its output in $setup_log; shows the log if it fails
  if ! "$@" >>"$setup_log" 2>&1; then
    tail -n 40 "$setup_log" >&2
    die "failed: $* (log: $setup_log)"
  fi
}

# Writes a deb-src entry for bookworm main from the mirror the binary packages come from.
add_deb_src() {
  local list=/etc/apt/sources.list.d/kestrin-deb-src.sources entry=""
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    entry=$(awk '
      BEGIN { RS = ""; FS = "\n" }
      {
        types = ""; suites = ""; comps = ""
        for (i = 1; i <= NF; i++) {
          if ($i ~ /^Types:/) types = $i
          if ($i ~ /^Suites:/) suites = $i
          if ($i ~ /^Components:/) comps = $i
        }
        if (types !~ /[ \t]deb([ \t]|$)/ || suites !~ /[ \t]bookworm([ \t]|$)/ ||
            comps !~ /[ \t]main([ \t]|$)/) next
        for (i = 1; i <= NF; i++) {
          if ($i ~ /^#/) continue
          if ($i ~ /^Types:/) print "Types: deb-src"
          else if ($i ~ /^Suites:/) print "Suites: bookworm"
          else if ($i ~ /^Components:/) print "Components: main"
          else print $i
        }
        exit
      }' /etc/apt/sources.list.d/debian.sources)
  fi
  if [ -z "$entry" ] && [ -f /etc/apt/sources.list ]; then
    # One-line style: "deb [options] URI bookworm main ..."
    local line
    line=$(awk '$1 == "deb" {
        for (i = 2; i <= NF; i++) if ($i == "bookworm") break
        if (i > NF) next
        for (j = i + 1; j <= NF; j++) if ($j == "main") {
          $1 = "deb-src"; NF = i; print $0 " main"; exit
        }
      }' /etc/apt/sources.list)
    if [ -n "$line" ]; then
      list=/etc/apt/sources.list.d/kestrin-deb-src.list
      entry=$line
    fi
  fi
  [ -n "$entry" ] || die "no bookworm main mirror in /etc/apt/sources.list{,.d/debian.sources} to take sources from"
  printf '%s\n' "$entry" >"$list"
  say "added $list (deb-src for bookworm main)"
}

say "packages and the source index (log: $setup_log)"
source "$repo/scripts/packages.sh"
quietly install_packages "${kestrin_windows_build[@]}"
# The index of an earlier run does for the key, so a cached run needs no apt-get update; a
# build updates it first (below). Without a deb-src entry for bookworm main, one is added.
if ! apt-get source --print-uris -qq "expat/bookworm" >/dev/null 2>&1; then
  quietly apt-get update
  if ! apt-get source --print-uris -qq "expat/bookworm" >/dev/null 2>&1; then
    add_deb_src
    quietly apt-get update
  fi
fi

# --- The key --------------------------------------------------------------------------------

compute_key() { # sets inputs, key, prefix and tarball from the index and the installed packages
  local uris source_lines="" pkg dsc
  # "name version sha256" of each source package's .dsc, from the index (nothing downloaded).
  uris=$(apt-get source --print-uris -qq "${sources[@]/%//bookworm}" 2>>"$setup_log") ||
    die "apt-get source cannot find the sources in bookworm (log: $setup_log)"
  for pkg in "${sources[@]}"; do
    dsc=$(awk -v pkg="$pkg" 'index($2, pkg "_") == 1 && $2 ~ /\.dsc$/ { print $2, $4 }' <<<"$uris")
    [ -n "$dsc" ] || die "apt-get source knows no $pkg in bookworm (log: $setup_log)"
    source_lines+="$pkg ${dsc}"$'\n'
  done
  inputs="sources:
${source_lines}toolchain packages:
$(dpkg-query -W -f='${Package} ${Version}\n' "${toolchain_packages[@]}")
recipe:
$(sha256sum "${BASH_SOURCE[0]}" "$patches"/*.patch "$repo"/cmake/mingw-w64-*.cmake | awk '{ print $1 }')
"
  key=$(printf '%s' "$inputs" | sha256sum | cut -c1-16)
  prefix=$cache/$key
  tarball=$cache/$key.tar.gz
}

from_cache() { # prints the prefix and succeeds when the key's prefix or tarball is there
  if [ -f "$prefix/.complete" ]; then
    say "cached: $prefix"
    printf '%s\n' "$prefix"
    return 0
  fi
  [ -f "$tarball" ] || return 1
  say "unpacking $tarball"
  rm -rf "$prefix" "$cache/.unpack"
  mkdir "$cache/.unpack"
  tar -xzf "$tarball" -C "$cache/.unpack" || die "cannot unpack $tarball; delete it to build afresh"
  [ -f "$cache/.unpack/$key/.complete" ] || die "$tarball is incomplete; delete it to build afresh"
  mv "$cache/.unpack/$key" "$prefix"
  rmdir "$cache/.unpack"
  printf '%s\n' "$prefix"
}

mkdir -p "$cache"
exec 9>"$cache/.lock" # two runs at once: the second waits and then finds the first's result
flock 9

compute_key
if from_cache; then
  rm -f "$setup_log"
  exit 0
fi
# Building: with a fresh index, so that the sources fetched are the ones the key names.
quietly apt-get update
compute_key
rm -f "$setup_log" # from here on, failures say what they are themselves
if from_cache; then exit 0; fi

# --- Build ------------------------------------------------------------------------------------

say "building into $prefix (key inputs: $cache/$key.txt)"
printf '%s' "$inputs" >"$cache/$key.txt"
work=$(mktemp -d /var/tmp/kestrin-mingw-build.XXXXXX)
rm -rf "$prefix"
mkdir -p "$prefix" "$work/src" "$work/build" "$work/logs"
started=$SECONDS
# __FILE__ (in assertions and error messages) and any debugging information name the sources
# from the work folder, whose name is random, and the installed headers from the prefix.
prefix_maps="-ffile-prefix-map=$work/= -ffile-prefix-map=$prefix/="

step() { # step NAME COMMAND...: runs the command with its output in logs/NAME.log
  local name=$1 log=$work/logs/$1.log t0=$SECONDS rc
  shift
  # A subshell outside any condition, so that set -e stops the step at its first failure.
  set +e
  (
    set -e
    "$@"
  ) >"$log" 2>&1
  rc=$?
  set -e
  if [ "$rc" -ne 0 ]; then
    say "FAILED: $name; the end of $log:"
    tail -n 30 "$log" >&2
    die "work folder kept for a look: $work (delete it when done)"
  fi
  say "  $name: $((SECONDS - t0)) s"
}

fetch_sources() {
  apt-get update # the index may be older than what the mirror still serves
  cd "$work/src"
  # apt fetches as _apt where it can; let it write here.
  if id _apt >/dev/null 2>&1; then chown _apt "$work/src"; fi
  apt-get source -q "${sources[@]/%//bookworm}"
}

# The time the compilers give __DATE__ and __TIME__: the newest of the sources' own Debian
# changelog entries, not the time of the build.
source_date() {
  local pkg newest=0 stamp
  for pkg in "${sources[@]}"; do
    stamp=$(dpkg-parsechangelog -l "$(srcdir "$pkg")/debian/changelog" -STimestamp)
    [ "$stamp" -gt "$newest" ] && newest=$stamp
  done
  printf '%s' "$newest"
}

srcdir() { # the unpacked source folder of a source package
  local dirs=("$work/src/$1"-*/)
  [ -d "${dirs[0]}" ] || die "no unpacked source for $1 in $work/src"
  printf '%s' "${dirs[0]%/}"
}

cmake_build() { # cmake_build NAME SOURCE_DIR CMAKE_ARGS...
  local name=$1 src=$2
  shift 2
  cmake -S "$src" -B "$work/build/$name" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DKESTRIN_MINGW_PREFIX="$prefix" \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS="$prefix_maps ${c_flags:-}" -DCMAKE_CXX_FLAGS="$prefix_maps" \
    -DBUILD_SHARED_LIBS=OFF "$@"
  cmake --build "$work/build/$name" --parallel "$jobs"
  cmake --install "$work/build/$name"
}

# The licences of what goes into the programs, as Debian's sources state them, for the zip
# (GoogleTest goes only into the tests). Nettle, under the GNU LGPL, is linked statically:
# whoever gets the programs may get its source as built, so the source package is kept too
# (scripts/build-windows.sh packs it into the source zip).
copy_licences() {
  local pkg
  mkdir -p "$prefix/share/licences" "$prefix/share/sources"
  for pkg in "${sources[@]}"; do
    [ "$pkg" = googletest ] && continue
    cp "$(srcdir "$pkg")/debian/copyright" "$prefix/share/licences/$pkg.txt"
  done
  cp "$work"/src/nettle_*.dsc "$work"/src/nettle_*.orig.tar.* "$work"/src/nettle_*.debian.tar.* \
    "$prefix/share/sources/"
}

build_libpng() {
  cmake_build libpng "$(srcdir libpng1.6)" \
    -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
}

build_expat() {
  local src
  src=$(srcdir expat)/expat
  # Debian's security patches test "#if XML_DTD == 1"; CMake's header defines the two
  # switches without a value, which that test cannot read.
  sed -i -e 's/^#cmakedefine XML_DTD$/#cmakedefine XML_DTD 1/' \
    -e 's/^#cmakedefine XML_NS$/#cmakedefine XML_NS 1/' "$src/expat_config.h.cmake"
  grep -q '^#cmakedefine XML_DTD 1$' "$src/expat_config.h.cmake"
  cmake_build expat "$src" \
    -DEXPAT_SHARED_LIBS=OFF -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF \
    -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF
}

build_utf8proc() {
  cmake_build utf8proc "$(srcdir utf8proc)" -DUTF8PROC_ENABLE_TESTING=OFF
}

build_libzip() {
  # Windows' own crypto (bcrypt) for the AES archives; no other compression or TLS library.
  cmake_build libzip "$(srcdir libzip)" \
    -DENABLE_WINDOWS_CRYPTO=ON -DENABLE_COMMONCRYPTO=OFF -DENABLE_GNUTLS=OFF \
    -DENABLE_MBEDTLS=OFF -DENABLE_OPENSSL=OFF -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF \
    -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF
}

build_libxlsxwriter() {
  local src
  src=$(srcdir libxlsxwriter)
  # Paths of any length on Windows (its fixed buffer of _MAX_PATH characters failed the save
  # in a long folder), and none of its messages on stderr (LXW_QUIET, below).
  patch -p1 -d "$src" <"$patches/libxlsxwriter-long-paths.patch"
  # Under MinGW it undefines _WIN32 and opens files with fopen(), which reads the UTF-8 path
  # in the ANSI code page: "prüfung.xlsx" became "prÃ¼fung.xlsx". Keep _WIN32, so that paths
  # go to Windows as UTF-16 (MultiByteToWideChar, _wfopen, minizip's iowin32 as with MSVC).
  sed -i '/^#ifdef __MINGW32__$/{N;N;/\n#undef _WIN32\n#endif$/d}' "$src/src/utility.c" "$src/src/packager.c"
  sed -i 's|^    if(MSVC)$|    if(WIN32)|' "$src/CMakeLists.txt"
  if grep -q '#undef _WIN32' "$src/src/utility.c" "$src/src/packager.c"; then exit 1; fi
  grep -A1 '^    if(WIN32)$' "$src/CMakeLists.txt" | grep -q 'minizip/iowin32.c'
  # Kestrin makes the library's scratch files itself (results/xlsxwriter_scratch.cpp defines
  # lxw_tmpfile). On Linux its definition takes the shared library's place; a static link
  # takes no second definition, so the library's own is renamed away here.
  sed -i 's/^lxw_tmpfile(char \*tmpdir)$/lxw_tmpfile_unused(char *tmpdir)/' "$src/src/utility.c"
  grep -q '^lxw_tmpfile_unused(char \*tmpdir)$' "$src/src/utility.c"
  # The bundled minizip and md5. The renamed lxw_tmpfile is the only caller of the C library's
  # tmpfile(), and nothing calls it: the standard one keeps tmpfileplus (MPL-2.0) out of the
  # programs.
  c_flags=-DLXW_QUIET cmake_build libxlsxwriter "$src" \
    -DUSE_SYSTEM_MINIZIP=OFF -DUSE_OPENSSL_MD5=OFF -DUSE_STANDARD_TMPFILE=ON \
    -DBUILD_TESTS=OFF -DBUILD_EXAMPLES=OFF
}

build_nettle() {
  local src build=$work/build/nettle
  src=$(srcdir nettle)
  mkdir -p "$build"
  cd "$build"
  # Debian's patch to aclocal.m4 (and configure) makes config.h.in look out of date, and
  # make would run autoheader, which is not installed; config.h.in does not depend on it.
  touch "$src/stamp-h.in"
  # Ciphers and hashes only: without public-key algorithms there is no GMP to build.
  "$src/configure" --host=$triplet --prefix="$prefix" \
    CC=$triplet-gcc-posix CXX=$triplet-g++-posix CFLAGS=-O2 CPPFLAGS="$prefix_maps" \
    --disable-shared --disable-public-key --disable-documentation --disable-openssl
  make -j"$jobs" all-here # the library alone, not its tools, examples and tests
  make install-here
}

build_libxml2() {
  # The HTML parser (web pages saved from a spreadsheet) and XML; no encodings beyond its
  # own (Kestrin hands it UTF-8), no compression, network or modules.
  cmake_build libxml2 "$(srcdir libxml2)" \
    -DLIBXML2_WITH_HTML=ON -DLIBXML2_WITH_ICONV=OFF -DLIBXML2_WITH_ICU=OFF \
    -DLIBXML2_WITH_ZLIB=OFF -DLIBXML2_WITH_LZMA=OFF -DLIBXML2_WITH_PYTHON=OFF \
    -DLIBXML2_WITH_HTTP=OFF -DLIBXML2_WITH_FTP=OFF -DLIBXML2_WITH_MODULES=OFF \
    -DLIBXML2_WITH_PROGRAMS=OFF -DLIBXML2_WITH_TESTS=OFF
}

build_googletest() {
  cmake_build googletest "$(srcdir googletest)" -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON
}

build_wxwidgets() {
  local build=$work/build/wxwidgets
  mkdir -p "$build"
  cd "$build"
  # wxMSW for a dialog program: native controls, common dialogs, drag and drop, threads,
  # timers, art provider, bitmap bundles, PNG images. The libraries and features it does not
  # use are off. Debian's tarball lacks the bundled image libraries: zlib is the system's
  # (MinGW's), libpng the one built above; SVG output needs the bundled libpng, so it is off.
  "$(srcdir wxwidgets3.2)/configure" --host=$triplet --build="$(dpkg-architecture -qDEB_BUILD_GNU_TYPE)" \
    --prefix="$prefix" CC=$triplet-gcc-posix CXX=$triplet-g++-posix \
    CPPFLAGS="-I$prefix/include $prefix_maps" LDFLAGS="-L$prefix/lib" PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" \
    --with-msw --disable-shared --enable-pch --without-subdirs --disable-tests \
    --with-zlib=sys --with-libpng=sys --without-libjpeg --without-libtiff \
    --without-liblzma --without-expat --without-regex --without-libcurl --without-opengl \
    --disable-svg --disable-webview --disable-mediactrl --disable-html --disable-htmlhelp \
    --disable-mshtmlhelp --disable-help --disable-xrc --disable-aui --disable-propgrid \
    --disable-ribbon --disable-stc --disable-richtext --disable-webrequest --disable-sound \
    --disable-joystick --disable-debugreport --disable-postscript --disable-printarch \
    --disable-docview --disable-mdi --disable-mdidoc --disable-grid --disable-dataviewctrl --disable-treelist \
    --disable-calendar --disable-datepick --disable-timepick --disable-secretstore \
    --disable-protocols --disable-url --disable-fs_inet --disable-sockets --disable-ipc \
    --disable-dialupman
  make -j"$jobs"
  make install
}

# Every library here is static, so what a .pc file keeps for static links (Libs.private,
# Requires.private) is what each program needs: merge it in, so that pkg-config without
# --static (CMake's pkg_check_modules) links bcrypt, zlib and the rest. And the defines that
# make a header declare static functions, not DLL imports: utf8proc's .pc says the opposite
# (UTF8PROC_EXPORTS), expat's says nothing. (libzip's installed zipconf.h defines ZIP_STATIC,
# libxml2's .pc LIBXML_STATIC.)
finish_pkgconfig() {
  local pc
  for pc in "$prefix"/lib/pkgconfig/*.pc; do
    awk '
      /^Libs\.private:/ { sub(/^Libs\.private:[ \t]*/, ""); libs = libs " " $0; next }
      /^Requires\.private:/ { sub(/^Requires\.private:[ \t]*/, ""); requires = requires " " $0; next }
      { line[++n] = $0 }
      END {
        for (i = 1; i <= n; i++) {
          if (line[i] ~ /^Libs:/) line[i] = line[i] libs
          if (line[i] ~ /^Requires:/) { line[i] = line[i] requires; requires = "" }
          print line[i]
        }
        if (requires != "") print "Requires:" requires
      }' "$pc" >"$pc.new"
    mv "$pc.new" "$pc"
  done
  sed -i 's/-DUTF8PROC_EXPORTS/-DUTF8PROC_STATIC/' "$prefix/lib/pkgconfig/libutf8proc.pc"
  sed -i '/^Cflags:/ s/$/ -DXML_STATIC/' "$prefix/lib/pkgconfig/expat.pc"
  grep -q 'UTF8PROC_STATIC' "$prefix/lib/pkgconfig/libutf8proc.pc"
}

step sources fetch_sources
SOURCE_DATE_EPOCH=$(source_date)
export SOURCE_DATE_EPOCH
step licences copy_licences
step libpng build_libpng
step expat build_expat
step utf8proc build_utf8proc
step libzip build_libzip
step libxlsxwriter build_libxlsxwriter
step nettle build_nettle
step libxml2 build_libxml2
step googletest build_googletest
step wxwidgets build_wxwidgets
step pkgconfig finish_pkgconfig

printf '%s' "$inputs" >"$prefix/kestrin-mingw-deps.txt"
touch "$prefix/.complete"
step tarball tar -czf "$tarball.partial" -C "$cache" "$key"
mv "$tarball.partial" "$tarball"
rm -rf "$work"
say "built in $((SECONDS - started)) s; cached as $tarball ($(du -h "$tarball" | cut -f1))"
printf '%s\n' "$prefix"
