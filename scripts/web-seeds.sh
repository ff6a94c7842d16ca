#!/usr/bin/env bash
# Writes cmake/web-seeds/NAME.cmake from a library's configured web build (build-web/deps/NAME),
# so that later configures take the checks' answers from it. Run after scripts/web-deps.sh has
# configured NAME without a seed (delete the seed and build-web/deps/NAME* first), then compare a
# seeded configure's generated headers with the unseeded ones.
#   bash scripts/web-seeds.sh NAME [BUILD_DIR]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
name="${1:?usage: web-seeds.sh NAME [BUILD_DIR]}"
cache="$(realpath -m "${2:-$root/build-web}")/deps/$name/CMakeCache.txt"
[ -f "$cache" ] || { echo "web-seeds: no configured $name at $cache" >&2; exit 1; }
seed="$root/cmake/web-seeds/$name.cmake"
mkdir -p "$(dirname "$seed")"
{
  echo "# $name's configure checks as this toolchain answers them: the configure takes them from"
  echo "# here instead of running each. Written by scripts/web-seeds.sh; used only with the"
  echo "# toolchain named below."
  echo "# toolchain: $(emcc --version | head -n1)"
  # The checks' results: cached internal values that are neither CMake's own nor paths.
  grep ':INTERNAL=' "$cache" | grep -v -E '^(CMAKE_|_|FIND_PACKAGE|PKG_CONFIG|SDL_CMAKE|__pkg|GIT_)' |
    awk -F':INTERNAL=' '{ printf "set(%s \"%s\" CACHE INTERNAL \"\")\n", $1, $2 }'
} >"$seed"
echo "web-seeds: $(grep -c '^set(' "$seed") answers in $seed"
