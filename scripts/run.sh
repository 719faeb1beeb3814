#!/usr/bin/env bash
# Builds Kestrix and starts it, passing the arguments on to ksx13.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/build.sh" >&2
exec "$root/build/bin/ksx13" "$@"
