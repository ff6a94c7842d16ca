#!/usr/bin/env bash
# Builds every fuzz target with clang, libFuzzer, ASan and UBSan in build-fuzz/ and runs each for
# SECONDS, starting from its corpus in fuzz/corpus/. Crashing inputs land in build-fuzz/crashes/
# (add each to its corpus folder once it is mended). Ends non-zero when a target fails.
#   scripts/fuzz.sh SECONDS [TARGET...]   (targets: Atlas Particles Script Image VersionCheck Identity)
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:?usage: fuzz.sh SECONDS [TARGET...]}"
shift
build="$root/build-fuzz"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DLUMO_FUZZ=ON -DLUMO_SANITIZE=ON -DLUMO_TESTS=OFF -DLUMO_BENCH=OFF >"$build.log" 2>&1 ||
  { cat "$build.log"; exit 2; }
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(Atlas Particles Script Image VersionCheck Identity)
cmake --build "$build" -j"$(nproc)" --target "${targets[@]/#/fuzz_}" >>"$build.log" 2>&1 ||
  { tail -n 40 "$build.log"; exit 2; }
mkdir -p "$build/crashes"
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
failed=0
for t in "${targets[@]}"; do
  work="$build/corpus/$t"
  mkdir -p "$work"
  cp -n "$root/fuzz/corpus/$t/"* "$work/" 2>/dev/null
  if "$build/fuzz/fuzz_$t" "$work" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
       -artifact_prefix="$build/crashes/$t-" >"$build/fuzz-$t.log" 2>&1; then
    echo "fuzz $t: clean for $seconds s ($(grep -o 'cov: [0-9]*' "$build/fuzz-$t.log" | tail -n1))"
  else
    echo "fuzz $t: FAILED (see $build/fuzz-$t.log, input in $build/crashes/)"
    failed=$((failed + 1))
  fi
done
echo "fuzz: ${#targets[@]} targets, $failed failed"
[ "$failed" -eq 0 ]
