#!/usr/bin/env bash
# Installs the Debian packages, builds with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-test/, and runs every test; then builds the web version (scripts/web.sh --build-only) and
# plays it in headless Chromium (tests/web/browser_test.py). LUMO_WEB_TESTS=0 leaves the web part
# out.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/install-deps.sh" test
# Ninja schedules the whole build as one graph; a build folder made by another generator keeps it.
generator=()
if command -v ninja >/dev/null && [ ! -f "$root/build-test/CMakeCache.txt" ]; then
  generator=(-G Ninja)
fi
cmake -S "$root" -B "$root/build-test" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DLUMO_SANITIZE=ON -DLUMO_TESTS=ON -DLUMO_BENCH=OFF
cmake --build "$root/build-test" -j"$(nproc)"
cd "$root/build-test"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
ctest --output-on-failure -j"$(nproc)"

if [ "${LUMO_WEB_TESTS:-1}" != 0 ]; then
  bash "$root/scripts/web.sh" --build-only
  /usr/bin/python3 "$root/tests/web/browser_test.py" --site "$root/build-web/site" \
    --server "$root/build-web/host/lumo-server" --out "$root/build-web/browser-test"
fi
