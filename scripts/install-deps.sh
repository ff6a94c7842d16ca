#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need (sudo when not root).
set -euo pipefail
pkgs=(build-essential cmake pkg-config clang-format
      libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libsdl2-image-dev
      libgl1-mesa-dev libegl-dev libgles-dev libgl1-mesa-dri
      libbox2d-dev libcurl4-openssl-dev libcpp-httplib-dev nlohmann-json3-dev
      libpugixml-dev librsvg2-dev libcairo2-dev libstb-dev libvorbis-dev libsqlite3-dev fonts-nanum
      libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
