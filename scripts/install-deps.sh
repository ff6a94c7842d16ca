#!/usr/bin/env bash
# Installs the Debian packages (sudo when not root): `play` what building and playing the game
# needs, `test` that and what the tests and benchmarks add (the default), `web` what the web
# build adds to `play` (scripts/web.sh: the toolchain, source-package tools, the font cutter,
# compressors, and the browser of the real-browser test).
set -euo pipefail
play=(build-essential cmake pkg-config
      libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libsdl2-image-dev
      libgl1-mesa-dev libegl-dev libgles-dev libgl1-mesa-dri
      libbox2d-dev libcurl4-openssl-dev libcpp-httplib-dev nlohmann-json3-dev
      libpugixml-dev librsvg2-dev libcairo2-dev libstb-dev libvorbis-dev libsqlite3-dev libpq-dev libzstd-dev zlib1g-dev fonts-nanum)
web_only=(emscripten dpkg-dev python3-fonttools brotli ninja-build chromium python3-websocket)
test_only=(ninja-build clang-format libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev
           postgresql haproxy wrk)
case "${1:-test}" in
  play) pkgs=("${play[@]}") ;;
  test) pkgs=("${play[@]}" "${test_only[@]}") ;;
  web) pkgs=("${play[@]}" "${web_only[@]}") ;;
  *) echo "usage: $0 [play|test|web]" >&2; exit 2 ;;
esac
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
