#!/usr/bin/env bash
# The soak: the game plays DISHES dishes in a row headless, jajangmyeon and tangsuyuk in turn
# (--autoplay both), and samples its resident memory and live textures after each dish. Headless
# frames are drawn only for the ending's pictures unless DRAW=1 draws every frame (on a software
# renderer that is some fifteen times slower). Prints the table and the growth after the first two
# dishes (when every screen of both dishes has been built once); ends non-zero when memory grew by
# 5 MB or more, or the textures of a dish kind grew at all.
#   scripts/soak.sh DISHES
# Environment: LUMO_EXE (default: a build without sanitizers in build-soak/, made here, since the
# sanitizers' own bookkeeping grows), SEED (default 11), OUT (default build-soak/run), DRAW.
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
dishes="${1:?usage: soak.sh DISHES}"
seed="${SEED:-11}"
build="$root/build-soak"
out="${OUT:-$build/run}"
exe="${LUMO_EXE:-}"
if [ -z "$exe" ]; then
  mkdir -p "$build"
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMO_SANITIZE=OFF \
    -DLUMO_TESTS=OFF -DLUMO_BENCH=OFF >"$build/build.log" 2>&1 || { cat "$build/build.log"; exit 2; }
  cmake --build "$build" -j4 --target lumo-kitchen >>"$build/build.log" 2>&1 ||
    { tail -n 40 "$build/build.log"; exit 2; }
  exe="$build/game/lumo-kitchen"
  [ -x "$exe" ] || exe="$build/lumo-kitchen"
fi
[ -x "$exe" ] || { echo "soak: no game at $exe" >&2; exit 2; }
rm -rf "$out" && mkdir -p "$out"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
start=$(date +%s)
draw=()
[ "${DRAW:-0}" = 1 ] && draw=(--draw-every-frame)
if ! "$exe" --headless "${draw[@]}" --seed "$seed" --locale en-US --autoplay both \
     --repeat "$dishes" --trace "$out/trace.jsonl" --storage "$out/storage" >"$out/log" 2>&1; then
  echo "soak: the run failed after $(grep -c '"kind":"autoplayDish"' "$out/trace.jsonl") dishes:"
  tail -n 5 "$out/log"
  exit 1
fi
echo "soak: $dishes dishes in $(($(date +%s) - start)) s of wall time (log and trace in $out)"
grep '"kind":"autoplayDish"' "$out/trace.jsonl" |
  jq -r '[.number, (if .dish == 0 then "jajangmyeon" else "tangsuyuk" end), .t,
          .residentBytes, .textures, .glTextures, .peakResidentBytes] | @tsv' |
  awk -F'\t' -v dishes="$dishes" '
    BEGIN { printf "%5s  %-11s  %9s  %9s  %8s  %10s  %8s\n", "dish", "kind", "time s", "RSS MB",
                   "textures", "GL textures", "peak MB" }
    {
      n = $1; rss[n] = $4 / 1048576; tex[n] = $5; gl[n] = $6; kind[n] = $2
      printf "%5d  %-11s  %9.1f  %9.1f  %8d  %10d  %8.1f\n", n, $2, $3, rss[n], tex[n], gl[n],
             $7 / 1048576
    }
    END {
      if (n != dishes) { print "soak: " n " samples for " dishes " dishes"; exit 1 }
      if (n < 3) { print "soak: growth needs more than 2 dishes"; exit 0 }
      lo = hi = rss[3]
      for (i = 3; i <= n; ++i) { if (rss[i] < lo) lo = rss[i]; if (rss[i] > hi) hi = rss[i] }
      growth = rss[n] - rss[2]
      # Each dish against the first of its kind cooked after both had been once (dish 3 or 2):
      # what the first jajangmyeon left to build, the first tangsuyuk built.
      texGrowth = glGrowth = 0
      for (i = 3; i <= n; ++i) {
        b = (i % 2 == 1) ? 3 : 2
        if (tex[i] - tex[b] > texGrowth) texGrowth = tex[i] - tex[b]
        if (gl[i] - gl[b] > glGrowth) glGrowth = gl[i] - gl[b]
      }
      printf "soak: RSS %.1f MB after dish 2, %.1f MB after dish %d: growth %+.1f MB " \
             "(range %.1f to %.1f MB over dishes 3 to %d)\n", rss[2], rss[n], n, growth, lo, hi, n
      printf "soak: textures grew by at most %d, GL textures by at most %d (same kind, after " \
             "both were cooked once)\n", texGrowth, glGrowth
      if (growth >= 5 || texGrowth > 0 || glGrowth > 0) { print "soak: FAILED"; exit 1 }
      print "soak: flat"
    }'
