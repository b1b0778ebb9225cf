# The Debian packages each kind of work needs, and a function that installs
# the missing ones. Sourced by the scripts that need packages, so that each
# installs only what it uses: a demo needs no test tools, CI no office suite.
#   source scripts/packages.sh; install_packages "${kestrin_build_cli[@]}"

# Building kestrin-cli: the compiler and the libraries the two jobs link.
kestrin_build_cli=(
  build-essential cmake ninja-build pkg-config ccache
  libxlsxwriter-dev zlib1g-dev libzip-dev libexpat1-dev libxml2-dev libutf8proc-dev nettle-dev
)
# Building the desktop application too (GTK's own headers for the controls'
# accessibility: ATK roles, names and relations).
kestrin_build_app=(libwxgtk3.2-dev libgtk-3-dev libx11-dev)
# Building and running every test: GoogleTest, clang with its sanitizer and
# fuzzer runtimes, the format check, clang-tidy, a private display for the desktop tests,
# a private session bus with the accessibility bus and pyatspi for the screen
# reader's view of the window, and what the install and package tests call.
kestrin_test=(
  git libgtest-dev libgmock-dev
  clang libclang-rt-14-dev clang-format clang-tidy
  xvfb xauth x11-utils appstream desktop-file-utils
  dbus-daemon at-spi2-core python3-pyatspi xdotool
  python3 python3-openpyxl unzip
  dpkg-dev fakeroot file man-db bash-completion
)
# The benchmarks and the readers they are compared with.
kestrin_bench=(hyperfine time strace python3 python3-openpyxl python3-xlsxwriter python3-xlwt python3-xlrd xlsx2csv)
# Cross-building the Windows programs and their third-party libraries from
# Debian's sources (scripts/build-windows-deps.sh, scripts/build-windows.sh),
# and packing them: the installer (wixl, with msitools' msibuild and msiinfo,
# run under faketime), signing (osslsigncode), the source zip (git).
kestrin_windows_build=(
  g++-mingw-w64-x86-64-posix libz-mingw-w64-dev
  cmake ninja-build make pkg-config m4 ccache dpkg-dev xz-utils git unzip
  wixl msitools faketime osslsigncode
)
# Running the Windows test suites under Wine, the window ones on a private
# display with a window manager, and the smoke test, which drives the window
# (xdotool), takes its pictures (imagemagick) and reads the workbooks (unzip);
# the signing test makes a throw-away certificate (openssl).
kestrin_windows_test=(wine64 wine xvfb xauth openbox xdotool imagemagick unzip openssl)
# The README's pictures of the dialog.
kestrin_screenshots=(xvfb xauth imagemagick xdotool openbox)

# Installs those of the named packages that are not installed yet.
install_packages() {
  local missing=() package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" || missing+=("$package")
  done
  [ "${#missing[@]}" -gt 0 ] || return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "these packages are missing; install them as root: ${missing[*]}" >&2
    return 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y --no-install-recommends "${missing[@]}"
}
