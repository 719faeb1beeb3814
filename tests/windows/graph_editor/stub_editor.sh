#!/bin/sh
# Stands for the graph editor in the test of Edit in Graph Editor: records its arguments and
# keeps the graph file it was handed (in the folder HANDOFF_DIR names).
printf '%s\n' "$@" > "$HANDOFF_DIR/args"
cp "$2" "$HANDOFF_DIR/handed.KGF"
