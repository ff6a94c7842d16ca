#!/usr/bin/env bash
# Start-up on the wall clock: RUNS windowed launches of a built game on the offscreen video driver
# (after one launch that is not counted, so the files are in the page cache and the stored identity
# exists), each ended cleanly by --quit-after once the title has stood a while. Prints per run and
# as median / min / max: launch -> splash on the screen (the first frame that showed it), splash ->
# title, and the longest frame from launch until the title has stood 1 s, with what that frame did
# (its logic and render milliseconds, texture uploads, and the trace entries it made). Builds
# nothing; use a Release build without sanitizers.
#   bench/startup.sh EXE [RUNS]
# Environment: QUIT_AFTER (wall seconds after launch, default 2.5), OUT (default: a temporary
# folder, kept when given), ARGS (more options for the game).
set -uo pipefail
exe="${1:?usage: startup.sh EXE [RUNS]}"
runs="${2:-10}"
quit="${QUIT_AFTER:-2.5}"
[ -x "$exe" ] || { echo "startup: no game at $exe" >&2; exit 2; }
out="${OUT:-}"
if [ -z "$out" ]; then
  out="$(mktemp -d)"
  trap 'rm -rf "$out"' EXIT
fi
mkdir -p "$out/storage"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy

# One trace in, one line out: splashShown title worst-frame-ms and the worst frame's account.
summarize() {
  awk '
    function num(key,   m) {
      if (match($0, "\"" key "\":-?[0-9.eE+-]+")) return substr($0, RSTART + length(key) + 3, RLENGTH - length(key) - 3) + 0
      return -1
    }
    function str(key) {
      if (match($0, "\"" key "\":\"[^\"]*\"")) return substr($0, RSTART + length(key) + 4, RLENGTH - length(key) - 5)
      return ""
    }
    /"kind":"startup"/ {
      s = str("step"); w = num("wall")
      if (s == "splashShown") shown = w
      if (s == "title") title = w
      pending = pending " " s
      next
    }
    /"kind":"frame"/ {
      w = num("wall"); ms = num("wallMs"); end = w
      if (title == "" || w <= title + 1.0) {
        if (ms > worst) {
          worst = ms
          what = sprintf("frame %d at %.3f s: logic %.1f ms, render %.1f ms, %d uploads;%s",
                         num("frame"), w, num("logicMs"), num("renderMs"), num("textureUploads"), pending)
        }
      }
      pending = ""
      next
    }
    { k = str("kind"); if (k != "") pending = pending " " k }
    END {
      if (shown == "" || title == "") { print "incomplete"; exit }
      if (end < title + 1.0) what = what " (the run ended before the title had stood 1 s)"
      printf "%.4f %.4f %.1f %s\n", shown, title - shown, worst, what
    }' "$1"
}

run() {
  timeout -s INT 60 "$exe" --trace "$1" --trace-frames --quit-after "$quit" \
    --storage "$out/storage" ${ARGS:-} >"$1.log" 2>&1
}

run "$out/warmup.trace"
echo "load: $(uptime | sed 's/.*load average/load average/')"
: >"$out/results.txt"
for i in $(seq 1 "$runs"); do
  run "$out/run$i.trace"
  line="$(summarize "$out/run$i.trace")"
  echo "$line" >>"$out/results.txt"
  read -r a b c rest <<<"$line"
  printf 'run %2d  launch->splash %s s  splash->title %s s  worst frame %s ms (%s)\n' \
    "$i" "$a" "$b" "$c" "$rest"
done
echo "load: $(uptime | sed 's/.*load average/load average/')"
grep -v '^incomplete' "$out/results.txt" | awk '
  { for (k = 1; k <= 3; ++k) v[k, NR] = $k; n = NR }
  END {
    if (n == 0) { print "startup: no complete run"; exit 1 }
    split("launch->splash (s)|splash->title (s)|worst frame (ms)", name, "|")
    for (k = 1; k <= 3; ++k) {
      for (i = 1; i <= n; ++i) a[i] = v[k, i]
      for (i = 2; i <= n; ++i) for (j = i; j > 1 && a[j - 1] > a[j]; --j) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
      med = n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
      printf "%-20s median %8.4f  min %8.4f  max %8.4f  (%d runs)\n", name[k], med, a[1], a[n], n
    }
  }'
