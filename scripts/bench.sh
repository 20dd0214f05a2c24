#!/usr/bin/env bash
# Runs every benchmark; each prints its own baseline beside the figures.
set -euo pipefail
build="$1"
for b in "$build"/bench/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" --benchmark_min_time=0.2
done
