#!/usr/bin/env bash
# The game in a phone's browser: installs what the web build needs (Debian packages), builds the
# libraries from Debian's source packages (cached), the packed assets and lumo-server natively,
# the game for WebAssembly, assembles build-web/site/ and serves it with lumo-server.
#   bash scripts/web.sh [--build-only] [--lan] [--port N]
#     --build-only  build the site and stop (CI)
#     --lan         listen on every address, so that a phone on the same network reaches it
#     --port N      the port to serve on (default 8080; 0: a free one)
# JOBS=N sets the build jobs (default: the machine's cores).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$root/build-web"
build_only=0
host=127.0.0.1
port=8080
while [ $# -gt 0 ]; do
  case "$1" in
    --build-only) build_only=1 ;;
    --lan) host=0.0.0.0 ;;
    --port) port="${2:?--port needs a number}"; shift ;;
    -h|--help) sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web.sh: unknown option $1 (see --help)" >&2; exit 2 ;;
  esac
  shift
done
jobs="${JOBS:-$(nproc)}"
started=$SECONDS
say() { echo "web: $* ($((SECONDS - started)) s)"; }

bash "$root/scripts/install-deps.sh" web
export NODE_PATH=/usr/share/nodejs  # Debian's node modules, whichever node is first in PATH

# Libraries for wasm, from Debian's source packages.
JOBS="$jobs" bash "$root/scripts/web-deps.sh" "$out"
say "libraries ready"

# The native half: the asset tools pack the data, and lumo-server serves the site.
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
if [ ! -f "$out/host/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$out/host" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release -DLUMO_TESTS=OFF \
    -DLUMO_BENCH=OFF "${launcher[@]}" >"$out/host.log"
fi
cmake --build "$out/host" -j"$jobs" --target lumo_data lumo-server >>"$out/host.log"
say "packed assets and lumo-server built"

# The data the page preloads: the packed assets without the server's content, and the fonts
# cut down to the characters the game can show.
data="$out/data"
mkdir -p "$data"
for dir in atlas bitmaps particles sound; do
  mkdir -p "$data/$dir"
  cp -u "$out/host/data/$dir"/* "$data/$dir/"
done
mkdir -p "$data/fonts"
glyphs="$out/glyphs.txt"
/usr/bin/python3 "$root/scripts/web-glyphs.py" "$root" >"$glyphs.new"
for font in "$out/host/data/fonts"/*.ttf; do
  target="$data/fonts/$(basename "$font")"
  if [ ! -f "$target" ] || [ "$font" -nt "$target" ] || ! cmp -s "$glyphs.new" "$glyphs"; then
    /usr/bin/python3 -m fontTools.subset "$font" --text-file="$glyphs.new" \
      --output-file="$target" --layout-features='*' --no-hinting --desubroutinize
  fi
done
mv "$glyphs.new" "$glyphs"
# The link step depends on this stamp: it changes whenever a staged file does.
(cd "$data" && find . -type f ! -name 'stamp*' -printf '%p %s %T@\n' | sort | sha256sum) >"$data/stamp.new"
if cmp -s "$data/stamp.new" "$data/stamp"; then rm "$data/stamp.new"; else mv "$data/stamp.new" "$data/stamp"; fi
say "data staged ($(du -sk "$data" | cut -f1) kB)"

# The game for WebAssembly.
if [ ! -f "$out/game/CMakeCache.txt" ]; then
  emcmake cmake -S "$root" -B "$out/game" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release \
    -DLUMO_WEB_SYSROOT="$out/sysroot" -DLUMO_WEB_DATA="$data" >"$out/game.log"
fi
cmake --build "$out/game" -j"$jobs" --target lumo-kitchen >>"$out/game.log" ||
  { tail -40 "$out/game.log"; exit 1; }
say "game built"

# The site: our page, the game, its data, the manifest, icons and the service worker.
site="$out/site"
rm -rf "$site.new"
mkdir -p "$site.new/icons"
cp "$root/web/index.html" "$root/web/page.js" "$root/web/manifest.webmanifest" "$site.new/"
cp "$out/game/lumo-kitchen.js" "$out/game/lumo-kitchen.wasm" "$out/game/lumo-kitchen.data" "$site.new/"
for size in 192 512; do
  # The splash's chef, a square cut of it at the icon's size.
  sed -E "0,/<svg[^>]*>/s//<svg xmlns=\"http:\/\/www.w3.org\/2000\/svg\" width=\"$size\" height=\"$size\" viewBox=\"70 160 340 340\">/" \
    "$root/assets/bitmaps/logo.svg" >"$out/icon-$size.svg"
  "$out/host/tools/atlas-packer/atlas-packer" bitmap "$out/icon-$size.svg" "$site.new/icons/icon-$size.png" >/dev/null
done
version="$(cat "$site.new"/*.js "$site.new"/*.wasm "$site.new"/*.data "$site.new"/*.html | sha256sum | cut -c1-16)"
sed "s/@VERSION@/$version/" "$root/web/sw.js" >"$site.new/sw.js"
# Precompressed beside each text and binary file: the server sends the one the browser accepts.
for f in "$site.new"/*.html "$site.new"/*.js "$site.new"/*.wasm "$site.new"/*.data "$site.new"/*.webmanifest; do
  brotli -q 11 -f -o "$f.br" "$f" &
  gzip -9 -k -f -n "$f" &
done
wait
rm -rf "$site"
mv "$site.new" "$site"
br_total=0
for f in "$site"/*.br; do br_total=$((br_total + $(stat -c %s "$f"))); done
say "site ready in $site: $(du -sk --exclude='*.br' --exclude='*.gz' "$site" | cut -f1) kB, $((br_total / 1024)) kB as brotli"

[ "$build_only" = 1 ] && exit 0

shown="$host"
if [ "$host" = 0.0.0.0 ]; then
  shown="$(hostname -I 2>/dev/null | awk '{print $1}')"
  shown="${shown:-this-machine}"
fi
echo "web: play at http://$shown:$port/index.html   (Ctrl+C stops the server)"
exec "$out/host/lumo-server" --host "$host" --port "$port" --site "$site" --db "$out/reports.db"
