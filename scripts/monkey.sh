#!/usr/bin/env bash
# Runs RUNS monkey seeds of EVENTS events each, in parallel over the cores, and prints one line per
# failure (crash, hang, stuck state) and a summary. A failing seed keeps its recording and log in
# the output folder: `lumo-kitchen --replay FILE` plays it back.
#   scripts/monkey.sh RUNS EVENTS
# Environment: LUMO_EXE (default build/lumo-kitchen), FIRST_SEED (default 1), JOBS (default nproc),
# OUT (default build/monkey), HANG_LIMIT (seconds, default 5).
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runs="${1:?usage: monkey.sh RUNS EVENTS}"
events="${2:?usage: monkey.sh RUNS EVENTS}"
exe="${LUMO_EXE:-$root/build/lumo-kitchen}"
first="${FIRST_SEED:-1}"
jobs="${JOBS:-$(nproc)}"
out="${OUT:-$root/build/monkey}"
[ -x "$exe" ] || { echo "monkey: no game at $exe (build first, or set LUMO_EXE)" >&2; exit 2; }
mkdir -p "$out"
export HANG_LIMIT="${HANG_LIMIT:-5}" exe events out SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}"

one() {
  local seed="$1" dir="$out/seed-$1"
  rm -rf "$dir" && mkdir -p "$dir"
  "$exe" --headless --monkey "$seed" --events "$events" --hang-limit "${HANG_LIMIT:-5}" --storage "$dir/storage" \
         --record "$dir/run.rec" >"$dir/log" 2>&1
  local rc=$?
  if [ "$rc" -eq 0 ]; then
    rm -rf "$dir"
  else
    echo "FAIL seed $seed exit $rc: $(grep -m1 -E 'hang|crash|stuck|monkey seed|ERROR|runtime error' "$dir/log" || tail -n1 "$dir/log") -- replay: $exe --replay $dir/run.rec"
  fi
}
export -f one

start=$(date +%s)
failures=$(seq "$first" $((first + runs - 1)) | xargs -P "$jobs" -I{} bash -c 'one {}' | tee /dev/stderr | grep -c '^FAIL')
echo "monkey: $runs seeds x $events events, $failures failed, $(( $(date +%s) - start )) s"
[ "$failures" -eq 0 ]
