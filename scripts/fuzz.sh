#!/usr/bin/env bash
# Builds every fuzz target with clang, libFuzzer, ASan and UBSan in build-fuzz/ and runs each for
# SECONDS, starting from its corpus in fuzz/corpus/, JOBS targets at once (default 4; each takes
# one core). Crashing inputs land in build-fuzz/crashes/ (add each to its corpus folder once it is
# mended). Ends non-zero when a target fails.
#   scripts/fuzz.sh [-j JOBS] SECONDS [TARGET...]   (targets: the fuzz/Fuzz*.cpp names)
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs=4
if [ "${1:-}" = "-j" ]; then
  jobs="${2:?usage: fuzz.sh [-j JOBS] SECONDS [TARGET...]}"
  shift 2
fi
seconds="${1:?usage: fuzz.sh [-j JOBS] SECONDS [TARGET...]}"
shift
build="$root/build-fuzz"
mkdir -p "$build"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DLUMO_FUZZ=ON -DLUMO_SANITIZE=ON -DLUMO_TESTS=OFF -DLUMO_BENCH=OFF >"$build/build.log" 2>&1 ||
  { cat "$build/build.log"; exit 2; }
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in "$root"/fuzz/Fuzz*.cpp; do
    name="$(basename "$source" .cpp)"
    targets+=("${name#Fuzz}")
  done
fi
cmake --build "$build" -j"$jobs" --target "${targets[@]/#/fuzz_}" >>"$build/build.log" 2>&1 ||
  { tail -n 40 "$build/build.log"; exit 2; }
mkdir -p "$build/crashes"
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# One target: its line on stdout, "clean" or "FAILED" first.
fuzz_one() {
  local t="$1" work="$build/corpus/$1" log="$build/fuzz-$1.log"
  mkdir -p "$work"
  cp -n "$root/fuzz/corpus/$t/"* "$work/" 2>/dev/null
  if "$build/fuzz/fuzz_$t" "$work" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
       -artifact_prefix="$build/crashes/$t-" >"$log" 2>&1; then
    echo "clean fuzz $t: $seconds s, $(grep -o 'Done [0-9]* runs' "$log" | grep -o '[0-9]*') runs," \
      "$(grep -o 'cov: [0-9]*' "$log" | tail -n1), corpus $(ls "$work" | wc -l)"
  else
    echo "FAILED fuzz $t: see $log, input in $build/crashes/"
  fi
}
export -f fuzz_one
export build root seconds
results="$(printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'fuzz_one {}')"
echo "$results" | sed 's/^clean //'
failed="$(echo "$results" | grep -c '^FAILED')"
echo "fuzz: ${#targets[@]} targets, $jobs at once, $failed failed"
[ "$failed" -eq 0 ]
