#!/usr/bin/env bash
# Installs the Debian packages, builds the game and plays it. Extra arguments go to the game
# (for example: bash scripts/play.sh --scale 1.5). `--demo` first plays the engine's demo instead.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/install-deps.sh" play
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMO_TESTS=OFF -DLUMO_BENCH=OFF
if [ "${1:-}" = "--demo" ]; then
  shift
  cmake --build "$root/build" -j"$(nproc)" --target engine-demo
  exec "$root/build/engine/engine-demo" "$@"
fi
cmake --build "$root/build" -j"$(nproc)" --target lumo-kitchen
exec "$root/build/lumo-kitchen" "$@"
