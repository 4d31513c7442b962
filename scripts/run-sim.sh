#!/usr/bin/env bash
# Installs what is missing, builds Quillet and runs it on the simulated
# adapter (and the simulated parallel port). Arguments go to Quillet.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLET_TESTS=OFF -DQUILLET_BENCH=OFF
cmake --build "$build" -j"$(nproc)" --target quillet
export QUILLET_ADAPTER=sim QUILLET_LPT=sim
exec "$build/quillet/quillet" "$@"
