#!/bin/sh
# Runs the program with its windows on a virtual display: run_window_session.sh PROGRAM CASE
# SHOT. The lines of CASE.lines are typed into the session window (the window module's test
# hook); the session window's text afterwards must equal CASE.out (the diff is shown otherwise),
# and a picture of the main window is written to SHOT, which must be a PNG file. When CASE.dialogs
# exists, the dialogs that opened (described by the test hook: caption, controls in the order
# shown, their states) must equal it; when CASE.err exists, the message boxes shown (the test
# hook writes their texts to standard error; the run's folder as WORK) must equal it; when CASE.windows exists, the windows
# inside the main window and the Window menu's list of them (as the test hook writes them) must. When
# CASE.ini exists it is the preference file the run starts with ("@ADDINS@" in it the folder
# KSX_WINDOW_ADDINS names); when CASE.prefs exists, each of its lines must be a line of the
# preference file the run leaves. When CASE.screen exists it holds the
# virtual screen's size (WIDTHxHEIGHT, else 1024x768). The run uses a
# fresh folder and configuration folder, the C locale and a fixed clock, as the transcripts do. A
# script that stays on one line for 40 seconds ends the run with that line written out (the tests'
# own time limit is 60 seconds, and would say nothing).
set -eu
unset KSX13_RESOURCES
program=$1
case=$2
shot=$3
# Each tool started costs a process start: folder names are taken apart by the shell (dirname is
# not started), folders are made and removed in as few calls as can be.
case $0 in
*/*) here=${0%/*} ;;
*) here=. ;;
esac
here=$(cd "${here:-/}" && pwd)
# The sanitizer build's leak checker skips what the window toolkit's own libraries keep. It knows
# that leak by its library's name, so the sanitizers' reports are written with addresses only
# (symbolize=0): starting the symbolizer for the one skipped leak took about a sixth of a session's
# processor time. A failing run's report is given its function names and lines afterwards.
LSAN_OPTIONS="suppressions=$here/lsan-dbus.supp:print_suppressions=0:symbolize=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export LSAN_OPTIONS
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A picture of each dialog as it opened is left beside SHOT (SHOT without .png, then
# -dialogs/dialogN.png) for a person to look at.
dialog_shots="${shot%.png}-dialogs"
# (A folder named as SHOT is refused, as rm -f refuses it.)
if [ -d "$shot" ] && [ ! -L "$shot" ]; then
  rm -f "$shot"
fi
rm -rf "$shot" "$dialog_shots"
screen=1024x768
# CASE.ini, when it exists, is the program's preference file at the start; with
# KSX_WINDOW_ADDINS set, "@ADDINS@" in it names that folder (the add-in libraries the tests built).
if [ -f "$case.ini" ]; then
  mkdir -p "$work/config/kestrix" "$dialog_shots"
  if [ -n "${KSX_WINDOW_ADDINS:-}" ]; then
    sed "s|@ADDINS@|$KSX_WINDOW_ADDINS|g" "$case.ini" > "$work/config/kestrix/KSX13.INI"
  else
    cp "$case.ini" "$work/config/kestrix/KSX13.INI"
  fi
else
  mkdir -p "$work/config" "$dialog_shots"
fi
mkdir -m 700 "$work/runtime"
if [ -f "$case.screen" ]; then
  IFS= read -r screen < "$case.screen" || :
fi
# CASE.data, when it is a folder, holds files the run's folder starts with (worksheets to open).
if [ -d "$case.data" ]; then
  cp -R "$case.data"/. "$work"/
fi
# CASE.readonly, when it exists, names files of the run's folder (one a line) made read-only
# (chmod 444) before the run.
if [ -f "$case.readonly" ]; then
  while IFS= read -r kept || [ -n "$kept" ]; do
    if [ -n "$kept" ]; then chmod 444 "$work/$kept"; fi
  done < "$case.readonly"
fi
status=0
# The virtual display is the run's own (with_virtual_display.sh).
(cd "$work" && XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" LC_ALL=C \
  SOURCE_DATE_EPOCH=1700000000 TZ=UTC KSX13_GUI_STALL=40 KSX13_GUI_SCRIPT="$case.lines" KSX13_GUI_TEXT="$work/window.txt" \
  KSX13_GUI_DIALOGS="$work/dialogs.txt" KSX13_GUI_WINDOWS="$work/windows.txt" \
  KSX13_GUI_SHOT="$shot" KSX13_GUI_DIALOG_SHOTS="$dialog_shots" "$here/with_virtual_display.sh" "$screen" "$program" < /dev/null > "$work/stdout.txt" \
  2> "$work/stderr.txt") || status=$?
if [ "$status" -ne 0 ]; then
  echo "--- the program exited with status $status; standard error:"
  # (The sanitizers' symbolizer comes with clang; without it the addresses are shown as written.)
  if command -v asan_symbolize >/dev/null 2>&1; then
    asan_symbolize < "$work/stderr.txt"
  else
    cat "$work/stderr.txt"
  fi
  echo "--- the virtual display's messages:"
  cat "$work/xvfb.txt" 2>/dev/null || true
  exit 1
fi
if [ ! -f "$work/window.txt" ]; then
  echo "--- the session window's text was not written (no window opened?); standard output:"
  cat "$work/stdout.txt"
  exit 1
fi
# The run's folder (a file chosen in a file dialog) is written as WORK, the program's folder (where
# its macros lie) as PROGRAM.
case $program in
*/*) program_folder=${program%/*} ;;
*) program_folder=. ;;
esac
program_folder=$(cd "${program_folder:-/}" && pwd)
sed -e "s|$work|WORK|g" -e "s|$program_folder|PROGRAM|g" "$work/window.txt" > "$work/window.cmp"
if ! diff -u "$case.out" "$work/window.cmp"; then
  exit 1
fi
# No dialog may leave a control unlabelled or be larger than the screen, and no internal assertion
# text may reach the user, whatever the expected texts hold.
if [ -f "$work/dialogs.txt" ] && grep -E "^(UNLABELLED|DIALOG TOO LARGE)" "$work/dialogs.txt"; then
  exit 1
fi
if grep -h "Assertion Failure" "$work/window.txt" "$work/dialogs.txt" 2>/dev/null; then
  exit 1
fi
if [ -f "$case.dialogs" ] && ! sed "s|$work|WORK|g" "$work/dialogs.txt" | diff -u "$case.dialogs" -; then
  exit 1
fi
# The run's folder (a form's location) is written as WORK (only when there is a file to compare
# it with).
if [ -f "$case.windows" ] && [ -f "$work/windows.txt" ]; then
  sed "s|$work|WORK|g" "$work/windows.txt" > "$work/windows.cmp"
fi
if [ -f "$case.windows" ] && ! diff -u "$case.windows" "$work/windows.cmp"; then
  exit 1
fi
if [ -f "$case.err" ] && ! grep -v "^==" "$work/stderr.txt" | sed "s|$work|WORK|g" | diff -u "$case.err" -; then
  exit 1
fi
# When CASE.prefs exists, each of its lines must be a line of the preference file the run leaves.
if [ -f "$case.prefs" ]; then
  while IFS= read -r kept; do
    if ! grep -qxF "$kept" "$work/config/kestrix/KSX13.INI" 2>/dev/null; then
      echo "--- the preference file the run left has no line: $kept"
      cat "$work/config/kestrix/KSX13.INI" 2>/dev/null || echo "(no preference file)"
      exit 1
    fi
  done < "$case.prefs"
fi
# The picture is kept for a person to look at; here only its form is checked (by one od when the
# file can be read, else as before, so that what is said of a missing file stays the same).
if [ -f "$shot" ] && [ -r "$shot" ]; then
  signature=$(od -An -N8 -tx1 "$shot")
else
  signature=$(head -c 8 "$shot" | od -An -tx1)
fi
if [ "$signature" != " 89 50 4e 47 0d 0a 1a 0a" ]; then
  echo "--- no PNG picture of the main window in $shot"
  exit 1
fi
