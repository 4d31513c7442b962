#!/usr/bin/env bash
# Installs what is missing, builds Kelvo and runs it on the simulated
# programming device, from the folder of the sample personality and firmware
# files (samples/kelvo), where its file dialogs open. Arguments go to Kelvo.
# KELVOLINK_DEVICE defaults to "sim" (the device always present); set it
# empty to have the device appear only once Quillet's "Set Firmware Update
# Mode..." has put the simulated adapter into its update mode.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLET_TESTS=OFF -DQUILLET_BENCH=OFF
cmake --build "$build" -j"$(nproc)" --target kelvo
export KELVOLINK_DEVICE=${KELVOLINK_DEVICE-sim}
cd "$root/samples/kelvo"
exec "$build/kelvo/kelvo" "$@"
