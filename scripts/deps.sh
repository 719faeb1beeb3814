#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
# Runs apt-get as root, or through sudo when not root.
set -euo pipefail

# g++ brings AddressSanitizer and UndefinedBehaviorSanitizer (libasan, libubsan) for build-asan/.
# The fuzz targets need clang with its libFuzzer and sanitizer runtimes (libclang-rt-dev); llvm
# gives their reports function names and lines (llvm-symbolizer).
packages=(
  g++ cmake ninja-build pkg-config clang-format
  clang libclang-rt-dev llvm
  zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libgsf-1-dev
  unrtf  # the session rich-text tests read their files back with it
  ccache  # rebuilds (and the three builds of the test command on one machine) reuse objects
  lld  # links the programs and libraries in about a third of the GNU linker's time
  # The window front end (a module of its own, loaded only when windows open) and its tests: Qt 6
  # widgets, a virtual display with its authority tool, and the fonts fontconfig gives for the
  # faces the system names ("Courier New", "Arial", "Times New Roman": Liberation, else DejaVu).
  qt6-base-dev xvfb xauth fonts-liberation2 fonts-dejavu-core
  # Qt's SVG plugins, which draw the toolbar's own pictures (resources/icons) at run time.
  libqt6svg6
  # Graphs are drawn by cairo with Pango text (screen, pictures, PDF, SVG, EPS); picture files
  # through libpng (with cairo), libjpeg-turbo and libtiff; the picture tests read PDFs back with
  # poppler's pdffonts and pdftotext.
  libcairo2-dev libpango1.0-dev libjpeg-dev libtiff-dev poppler-utils
  # ODBC: the driver manager the program loads by name while it runs (no build dependency), the
  # SQLite driver and the sqlite3 program of the ODBC tests, and pyodbc, the ODBC benchmark's peer.
  unixodbc odbcinst libsqliteodbc sqlite3 python3-pyodbc
  # Links between programs travel on the D-Bus session bus through GLib's GDBus (gio-2.0); the tests
  # start a private bus (dbus-run-session, dbus-daemon) and call the program with gdbus and dbus-send.
  libglib2.0-dev libglib2.0-bin dbus dbus-daemon dbus-bin
  # Line editing and history at a terminal: GNU readline, loaded by name when a line is typed
  # there; the test types at the program in a tmux pane.
  libreadline8 tmux
  # The locale definitions: a test runs the program under a decimal-comma desktop (de_DE.UTF-8).
  locales
  # The package test checks the desktop entry and the .deb with Debian's own validators.
  desktop-file-utils lintian
)

# The decimal-comma locale the separator test runs under, made once when it is missing.
ensure_test_locale() {
  if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
    "${sudo_cmd[@]}" localedef -i de_DE -f UTF-8 de_DE.UTF-8 || echo "de_DE.UTF-8 could not be made" >&2
  fi
}
if [ "$(id -u)" -eq 0 ]; then sudo_cmd=(); else sudo_cmd=(sudo); fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  ensure_test_locale
  exit 0
fi

echo "Installing: ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
ensure_test_locale
