#!/usr/bin/env bash
# Installs, through apt, whatever of the build and test dependencies is missing.
set -euo pipefail
packages=(build-essential cmake ninja-build pkg-config qt6-base-dev libgl1-mesa-dev
          libusb-1.0-0-dev libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth
          umockdev libumockdev-dev
          at-spi2-core dbus-daemon dbus-bin python3-pyatspi)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [[ $(id -u) -ne 0 ]] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
