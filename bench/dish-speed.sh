#!/usr/bin/env bash
# A whole dish headless, as fast as it goes: for each dish, REPEAT dishes in a row in one process
# (--autoplay DISH --repeat REPEAT, start-up shared), RUNS times. Prints per run the game seconds
# the dishes took on the virtual clock, the wall seconds of the whole process (launch, start-up
# and exit included) and their ratio, game seconds per wall second, and the same per second of
# the process's CPU time (user and system), which a loaded machine inflates less; then the
# median ratios per dish. Builds nothing; use a Release build without sanitizers.
#   bench/dish-speed.sh EXE [REPEAT] [RUNS]
# Environment: OUT (default: a temporary folder, kept when given), ARGS (more options).
set -uo pipefail
exe="${1:?usage: dish-speed.sh EXE [REPEAT] [RUNS]}"
repeat="${2:-10}"
runs="${3:-3}"
[ -x "$exe" ] || { echo "dish-speed: no game at $exe" >&2; exit 2; }
out="${OUT:-}"
if [ -z "$out" ]; then
  out="$(mktemp -d)"
  trap 'rm -rf "$out"' EXIT
fi
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores; $repeat dishes a process"
status=0
for dish in jajangmyeon tangsuyuk; do
  ratios=()
  cpuRatios=()
  for run in $(seq 1 "$runs"); do
    rm -rf "$out/storage"
    TIMEFORMAT='%R %U %S'
    # shellcheck disable=SC2086
    { time "$exe" --headless --seed 8 --locale en-US --autoplay "$dish" --repeat "$repeat" \
      --trace "$out/$dish.jsonl" --storage "$out/storage" ${ARGS:-} >"$out/$dish.log" 2>&1; } \
      2>"$out/time"
    rc=$?
    read -r wall user sys <"$out/time"
    if [ "$rc" -ne 0 ]; then
      echo "$dish run $run: the game failed ($rc), see $out/$dish.log" >&2
      status=1
      continue
    fi
    # The game's clock when the last dish was done.
    game=$(grep '"kind":"autoplayDish"' "$out/$dish.jsonl" | tail -1 | sed -E 's/.*"t":([0-9.]+).*/\1/')
    line=$(awk -v g="$game" -v w="$wall" -v u="$user" -v s="$sys" \
      'BEGIN { c = u + s; printf "%.1f %.3f %.0f %.3f %.0f", g, w, g / w, c, g / c }')
    read -r g w r c rc <<<"$line"
    echo "$dish run $run: $g game s in $w wall s ($c CPU s): $r game s per wall s, $rc per CPU s"
    ratios+=("$r")
    cpuRatios+=("$rc")
  done
  median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
  [ "${#ratios[@]}" -gt 0 ] &&
    echo "$dish median: $(median "${ratios[@]}") game s per wall s, $(median "${cpuRatios[@]}") per CPU s"
done
exit $status
