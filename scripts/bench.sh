#!/usr/bin/env bash
# Builds optimised and runs every benchmark; pass a benchmark name to run one.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
build="$root/build/bench"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLET_TESTS=OFF -DQUILLET_BENCH=ON
cmake --build "$build" -j"$(nproc)"
export QT_QPA_PLATFORM=offscreen
for b in "$build"/bench/*/bench_*; do
  [[ -f $b && -x $b ]] || continue
  [[ $# -gt 0 && $(basename "$b") != "$1" ]] && continue
  echo "== $(basename "$b")"
  "$b"
done
