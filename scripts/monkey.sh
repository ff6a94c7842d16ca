#!/usr/bin/env bash
# Runs RUNS monkey seeds of EVENTS events each, in parallel, and prints one line per failure
# (crash, hang, stuck state: after the events the game's own bot could not reach the ending screen)
# and per run that ended before its events, then a summary. Such a seed keeps its recording and
# log in the output folder: `lumo-kitchen --replay FILE` plays the events back and lets the bot
# judge again.
#   scripts/monkey.sh RUNS EVENTS
# Environment: LUMO_EXE (default build/lumo-kitchen), FIRST_SEED (default 1), JOBS (default 4),
# OUT (default build/monkey), HANG_LIMIT (seconds, default 5).
# Exit status: 0 when every run sent all its events and passed.
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runs="${1:?usage: monkey.sh RUNS EVENTS}"
events="${2:?usage: monkey.sh RUNS EVENTS}"
exe="${LUMO_EXE:-$root/build/lumo-kitchen}"
first="${FIRST_SEED:-1}"
jobs="${JOBS:-4}"
out="${OUT:-$root/build/monkey}"
[ -x "$exe" ] || { echo "monkey: no game at $exe (build first, or set LUMO_EXE)" >&2; exit 2; }
mkdir -p "$out"
export HANG_LIMIT="${HANG_LIMIT:-5}" exe events out SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
# As the tests run it: leaks caught, the platform libraries' own listed in tests/lsan.supp.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$root/tests/lsan.supp:print_suppressions=0}"

one() {
  local seed="$1" dir="$out/seed-$1"
  rm -rf "$dir" && mkdir -p "$dir"
  local start=$SECONDS
  "$exe" --headless --monkey "$seed" --events "$events" --hang-limit "$HANG_LIMIT" \
         --storage "$dir/storage" --record "$dir/run.rec" >"$dir/log" 2>&1
  local rc=$? took=$((SECONDS - start)) kind="" why=""
  why="$(grep -m1 -E '^(hang|crash|stuck)|monkey seed|ERROR|runtime error' "$dir/log")"
  case "$rc" in
    0) grep -q '^monkey: early end' "$dir/log" && kind=EARLY why="$(grep -m1 '^monkey: early end' "$dir/log")" ;;
    4) kind=HANG ;;
    5) kind=STUCK ;;
    *) kind=CRASH ;;
  esac
  if [ -z "$kind" ]; then
    echo "ok seed $seed ${took}s"
    rm -rf "$dir"
    return
  fi
  [ -n "$why" ] || why="$(tail -n1 "$dir/log")"
  local rec="$dir/run.rec"
  [ -s "$rec" ] || rec="(no recording was written)"
  echo "$kind seed $seed exit $rc ${took}s: $why -- replay: $exe --headless --replay $rec"
}
export -f one

start=$(date +%s)
# Every run's line also goes to results.txt as it ends, to follow a long run.
seq "$first" $((first + runs - 1)) | xargs -P "$jobs" -I{} bash -c 'one {}' |
  tee "$out/results.txt" | grep --line-buffered -v '^ok '
results="$(cat "$out/results.txt")"
count() { grep -c "^$1 " <<<"$results"; }
crashes=$(count CRASH) hangs=$(count HANG) stuck=$(count STUCK) early=$(count EARLY)
failures=$((crashes + hangs + stuck))
slowest=$(grep '^ok ' <<<"$results" | awk '{print $4}' | tr -d s | sort -n | tail -n1)
echo "monkey: seeds $first-$((first + runs - 1)) x $events events: $failures failed" \
     "($crashes crash, $hangs hang, $stuck stuck), $early ended early," \
     "$(( $(date +%s) - start )) s on $jobs jobs (slowest passing run ${slowest:-0} s)"
[ "$failures" -eq 0 ] && [ "$early" -eq 0 ]
