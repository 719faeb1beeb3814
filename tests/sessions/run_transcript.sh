#!/bin/sh
# Runs one session transcript: run_transcript.sh PROGRAM TRANSCRIPT (the path without .ksx).
# The session runs in a fresh folder holding the files of data/, with a fresh configuration
# folder, the C locale and a fixed clock; its output, with the folder's name shown as WORK, must equal
# TRANSCRIPT.out (the diff is shown otherwise). A script's session ends with 0, 3 (a command
# reported an error) or 4 (the input ended without STOP); every run must end with one of these,
# except that the last run ends with exactly the status written in TRANSCRIPT.status when that file
# exists. Any other status (start-up failed, a crash, a sanitizer's report) fails the transcript.
#
# A line of the transcript that is exactly "#-- new process" ends one run of the program and
# starts the next one in the same folder, with the same configuration folder, so that what one
# process saved is opened by another. Words after the marker and a blank ("#-- new process
# book.KSW") are given to the next run after --console, as a user names a file when starting the
# program. The output of the runs follows one another in the .out, each run after the first
# introduced by its marker line. (The session itself would take such a line as a comment.)
#
# A file TRANSCRIPT.options beside the transcript holds program options given to each of its runs
# (words split on blanks), e.g. --replies-in-input for a transcript whose input answers the
# questions the session types.
#
# A file TRANSCRIPT.readonly names files of the session's folder, one a line: each that exists is
# made read-only (chmod 444) before every run, so that a file one run saved is read-only for the
# next.
set -eu
# The program reads the run-time files beside it, never a folder named by the caller's
# environment (a relative folder would not even be found from the session's own folder).
unset KSX13_RESOURCES
program=$1
transcript=$2
marker='#-- new process'
# Each tool started costs a process start, the larger part of a short transcript's time: the
# folders are made in one call, and names and files are taken apart by the shell itself.
work=$(mktemp -d)
runs=$work.runs
trap 'rm -rf "$work" "$runs"' EXIT
mkdir "$work/config" "$runs"
case $transcript in
*/*) data=${transcript%/*}/data ;;
*) data=./data ;;
esac
if [ -d "$data" ]; then
  cp -R "$data"/. "$work"/
fi
# The input of each run: run.1, run.2, ... in the order of the transcript; the marker line that
# starts run n in line.n, its words in args.n.
awk -v marker="$marker" -v dir="$runs" '
  BEGIN { n = 1; file = dir "/run.1"; printf "" > file }
  $0 == marker || index($0, marker " ") == 1 {
    close(file); n++; file = dir "/run." n; printf "" > file
    print $0 > (dir "/line." n); close(dir "/line." n)
    printf "%s", substr($0, length(marker) + 2) > (dir "/args." n); close(dir "/args." n)
    next
  }
  { print > file }
' "$transcript.ksx"
: > "$work/raw.out"
: > "$work/stderr.txt"
# The words of TRANSCRIPT.options, its lines joined as the lines of a command's output are.
options=
if [ -f "$transcript.options" ]; then
  while IFS= read -r line || [ -n "$line" ]; do
    options="$options$line
"
  done < "$transcript.options"
fi
n=1
while [ -f "$runs/run.$n" ]; do
  # A transcript without the marker is typed in exactly as it is.
  input=$runs/run.$n
  if [ "$n" -eq 1 ] && [ ! -f "$runs/run.2" ]; then
    input=$transcript.ksx
  fi
  if [ "$n" -gt 1 ]; then
    # The marker stands on a line of its own, whatever the last run's output ended with.
    if [ -s "$work/raw.out" ] && ! tail -c 1 "$work/raw.out" | read -r _; then
      echo >> "$work/raw.out"
    fi
    IFS= read -r line < "$runs/line.$n"
    printf '%s\n' "$line" >> "$work/raw.out"
  fi
  if [ -f "$transcript.readonly" ]; then
    while IFS= read -r kept || [ -n "$kept" ]; do
      if [ -n "$kept" ] && [ -e "$work/$kept" ]; then chmod 444 "$work/$kept"; fi
    done < "$transcript.readonly"
  fi
  args=$options
  if [ -f "$runs/args.$n" ]; then
    words=
    IFS= read -r words < "$runs/args.$n" || :
    args="$args $words"
  fi
  # The words are split on blanks on purpose (and never taken as patterns of file names).
  # shellcheck disable=SC2086
  status=0
  (set -f; cd "$work" && XDG_CONFIG_HOME="$work/config" LC_ALL=C SOURCE_DATE_EPOCH=1700000000 TZ=UTC \
    "$program" --console $args < "$input" >> "$work/raw.out" 2>> "$work/stderr.txt") || status=$?
  # A program that fails (in the sanitizer build: an address error, a leak, undefined behaviour)
  # fails the transcript, with what it wrote to standard error. The statuses a script's session
  # gives for how the script went (its output shows why) pass; a transcript that shows one names
  # the status of its last run in NAME.status.
  expected="0, 3 or 4"
  passed=false
  case "$status" in 0 | 3 | 4) passed=true ;; esac
  if [ ! -f "$runs/run.$((n + 1))" ] && [ -f "$transcript.status" ]; then
    IFS= read -r expected < "$transcript.status" || :
    passed=false
    if [ "$status" -eq "$expected" ]; then passed=true; fi
  fi
  if [ "$passed" != true ]; then
    echo "--- run $n: the program exited with status $status (expected $expected); standard error:"
    cat "$work/stderr.txt"
    exit 1
  fi
  n=$((n + 1))
done
# File names the session prints hold the session's folder; it is shown as WORK. The macros
# installed beside the program are announced with the program's folder, shown as PROGRAM.
case $program in
*/*) programdir=${program%/*} ;;
*) programdir=. ;;
esac
programdir=$(cd "${programdir:-/}" && pwd)
sed -e "s#$work#WORK#g" -e "s#$programdir/#PROGRAM/#g" "$work/raw.out" > "$work/actual.out"
# KSX_UPDATE_TRANSCRIPTS=1 writes the output as the expected one (after a deliberate change:
# read the diff that git shows before committing it).
if [ "${KSX_UPDATE_TRANSCRIPTS:-}" = 1 ]; then
  cp "$work/actual.out" "$transcript.out"
fi
if ! diff -u "$transcript.out" "$work/actual.out"; then
  echo "--- standard error:"
  cat "$work/stderr.txt"
  exit 1
fi
