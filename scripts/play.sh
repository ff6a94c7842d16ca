#!/usr/bin/env bash
# Installs the Debian packages, builds the game and plays it. Extra arguments go to the game
# (for example: bash scripts/play.sh --scale 1.5).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMO_TESTS=OFF -DLUMO_BENCH=OFF
cmake --build "$root/build" -j"$(nproc)" --target lumo-kitchen
exec "$root/build/lumo-kitchen" "$@"
