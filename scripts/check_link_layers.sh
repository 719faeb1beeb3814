#!/usr/bin/env bash
# The layers at link level: no object of a layer (or of a room of a folder, or of an ordered
# subfolder) references a symbol that only a unit above it defines. The include check
# (cmake/CheckLayers.cmake) sees headers; this sees what the objects really call, so that a
# function declared in a low room's header and defined in a higher room (which links only because
# the rooms form one library) is found.
#
# Usage: check_link_layers.sh UNITS-FILE...
# Each UNITS-FILE is one order: each line a unit, lowest first: its name, a tab, its object files
# separated by ";" (the build writes the files, CMakeLists.txt). Exit status 1 and one line per
# upward reference when any is found in any order.
set -euo pipefail
nm_tool=${NM:-nm}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

failed=0
for units_file in "$@"; do
  # One table of "rank kind symbol" rows: D for a definition, U for a reference.
  rank=0
  : >"$tmp/names"
  while IFS=$'\t' read -r unit objects; do
    [[ -z $unit ]] && continue
    echo "$rank $unit" >>"$tmp/names"
    IFS=';' read -r -a files <<<"$objects"
    existing=()
    for f in "${files[@]}"; do [[ -n $f && -f $f ]] && existing+=("$f"); done
    if ((${#existing[@]} > 0)); then
      "$nm_tool" -P "${existing[@]}" 2>/dev/null |
        awk -v r="$rank" 'NF >= 2 && $1 !~ /:$/ {
            t = $2
            if (t == "U") print r, "U", $1
            else if (t ~ /^[TDBRVWuiG]$/) print r, "D", $1
          }'
    fi
    rank=$((rank + 1))
  done <"$units_file" >"$tmp/rows"

  # For each symbol the lowest unit that defines it; a reference from a unit below that lowest
  # definition reaches upward.
  if ! awk 'NR == FNR { name[$1] = $2; next }
       $2 == "D" { if (!($3 in low) || $1 < low[$3]) low[$3] = $1; next }
       $2 == "U" { ref[$1 SUBSEP $3] = 1 }
       END {
         n = 0
         for (k in ref) {
           split(k, p, SUBSEP)
           if ((p[2] in low) && low[p[2]] > p[1]) {
             printf "%s references %s, defined only in %s above it\n", name[p[1]], p[2], name[low[p[2]]]
             n++
           }
         }
         if (n > 0) { printf "%d upward reference(s) between the layers at link level\n", n; exit 1 }
       }' "$tmp/names" "$tmp/rows"; then
    failed=1
  fi
done
if ((failed)); then
  exit 1
fi
echo "No upward reference between the layers at link level"
