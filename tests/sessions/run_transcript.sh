#!/bin/sh
# Runs one session transcript: run_transcript.sh PROGRAM TRANSCRIPT (the path without .ksx).
# The session runs in a fresh folder holding the files of data/, with a fresh configuration
# folder, the C locale and a fixed clock; its output, with the folder's name shown as WORK, must equal
# TRANSCRIPT.out (the diff is shown otherwise).
set -eu
# The program reads the run-time files beside it, never a folder named by the caller's
# environment (a relative folder would not even be found from the session's own folder).
unset KSX13_RESOURCES
program=$1
transcript=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/config"
data=$(dirname "$transcript")/data
if [ -d "$data" ]; then
  cp -R "$data"/. "$work"/
fi
status=0
(cd "$work" && XDG_CONFIG_HOME="$work/config" LC_ALL=C SOURCE_DATE_EPOCH=1700000000 TZ=UTC \
  "$program" --console < "$transcript.ksx" > "$work/raw.out" 2> "$work/stderr.txt") || status=$?
# A program that fails (in the sanitizer build: an address error, a leak, undefined behaviour)
# fails the transcript, with what it wrote to standard error.
if [ "$status" -ne 0 ]; then
  echo "--- the program exited with status $status; standard error:"
  cat "$work/stderr.txt"
  exit 1
fi
# File names the session prints hold the session's folder; it is shown as WORK.
sed "s#$work#WORK#g" "$work/raw.out" > "$work/actual.out"
if ! diff -u "$transcript.out" "$work/actual.out"; then
  echo "--- standard error:"
  cat "$work/stderr.txt"
  exit 1
fi
