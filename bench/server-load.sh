#!/usr/bin/env bash
# Load on lumo-server with wrk, in one run so that the figures compare side by side:
#   plain     one node answering a picture (HTTP alone, no row)
#   sqlite    one node, version checks stored in its SQLite file
#   postgres  NODES nodes behind haproxy, version checks stored in one PostgreSQL
# Prints checks a second, p50 and p99, and rows stored against checks answered (the nodes'
# own counters and the database's rows). Bounded: each run SECONDS long, everything on loopback
# and stopped at the end.
#   bench/server-load.sh [BUILD_DIR] [SECONDS] [CONNECTIONS] [NODES]
# BUILD_DIR holds a Release lumo-server (default build-rel). Cores: the servers on the first
# ones, wrk on the last four.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build=$(realpath "${1:-$root/build-rel}") seconds=${2:-10} conns=${3:-64} nodes=${4:-4}
server="$build/lumo-server"
[ -x "$server" ] || { echo "no $server: build lumo-server in Release first" >&2; exit 1; }
cores=$(nproc)
[ "$cores" -ge 8 ] || { echo "needs 8 cores or more (found $cores)" >&2; exit 1; }
load_cores="$((cores - 4))-$((cores - 1))"
server_cores="0-$((cores - 5))"
one_node_cores="0-3"
work=$(mktemp -d /tmp/lumo-load-XXXXXX)
chmod 755 "$work"  # the database runs as the postgres user when this runs as root
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  "$root/deploy/run-local.sh" stop "$work/cluster" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

cat > "$work/check.lua" <<'LUA'
wrk.method = "POST"
wrk.path = "/minigame/game_action6.php?ran=0.5"
wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"
wrk.body = "myObject=%7B%22info%22%3A%7B%22gid%22%3A%22M0417%22%2C%22flag%22%3A%22verchk%22%2C" ..
           "%22pub%22%3A%22ZEM%22%7D%2C%22value%22%3A%7B%22adid%22%3A%22ad-1%22%7D%7D"
LUA

free_port() {
  local p
  while :; do
    p=$((20000 + RANDOM % 20000))
    ! (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null && { echo "$p"; return; }
  done
}
counter() {  # counter JSON NAME
  echo "$1" | grep -o "\"$2\":[0-9]*" | cut -d: -f2
}
# Latency in ms from wrk's "50%  1.23ms" lines.
ms() {
  awk -v want="$1" '$1 == want {
    v = $2; u = v; sub(/[0-9.]+/, "", u); sub(/[a-z]+$/, "", v)
    if (u == "us") v /= 1000; else if (u == "s") v *= 1000; else if (u == "m") v *= 60000
    printf "%.2f", v }'
}
run() {  # run NAME URL [LUA]
  local name=$1 url=$2 script=${3:-}
  local out
  out=$(taskset -c "$load_cores" wrk -t4 -c"$conns" -d"${seconds}s" --latency \
        ${script:+-s "$script"} "$url")
  local rate p50 p99 bad
  rate=$(echo "$out" | awk '/Requests\/sec/ {printf "%d", $2}')
  p50=$(echo "$out" | ms 50%)
  p99=$(echo "$out" | ms 99%)
  bad=$(echo "$out" | awk '/Non-2xx/ {print $5}')
  printf "%-34s %9s/s   p50 %6s ms   p99 %7s ms   non-2xx %s\n" "$name" "$rate" "$p50" "$p99" "${bad:-0}"
}

echo "lumo-server load, $seconds s a run, $conns connections, wrk on cores $load_cores"
# A port may be held by another program's outgoing connection: try a few.
for _ in 1 2 3 4 5; do
  port=$(free_port)
  taskset -c "$one_node_cores" "$server" --port "$port" --db "$work/one.db" --quiet \
    > "$work/one.log" 2>&1 &
  pids=($!)
  for _ in $(seq 50); do curl -sf "http://127.0.0.1:$port/status" > /dev/null && break 2; sleep 0.1; done
  kill "${pids[0]}" 2>/dev/null || true
done
run "plain: one node, picture GET" "http://127.0.0.1:$port/minigame/exit_icon/pudding.png"
run "sqlite: one node, version check" "http://127.0.0.1:$port" "$work/check.lua"
sleep 0.5
status=$(curl -s "http://127.0.0.1:$port/status")
rows=$(sqlite3 "$work/one.db" "SELECT COUNT(*) FROM version_checks")
echo "    answered $(counter "$status" version_checks), rows stored $rows," \
     "rows lost $(counter "$status" rows_lost)"
kill "${pids[0]}"; wait "${pids[0]}" 2>/dev/null || true
pids=()

for _ in 1 2 3 4 5; do
  port=$(free_port)
  taskset -c "$server_cores" "$root/deploy/run-local.sh" start "$work/cluster" "$nodes" "$port" \
    "$server" > /dev/null 2>&1 && break
done
run "postgres: $nodes nodes behind haproxy" "http://127.0.0.1:$port" "$work/check.lua"
sleep 0.5
answered=0 lost=0
for i in $(seq 1 "$nodes"); do
  status=$(curl -s "http://127.0.0.1:$((port + 9 + i))/status")
  answered=$((answered + $(counter "$status" version_checks)))
  lost=$((lost + $(counter "$status" rows_lost)))
done
rows=$(psql "postgresql://lumo@127.0.0.1:$((port + 1))/lumo" -tAc "SELECT COUNT(*) FROM version_checks")
echo "    answered $answered, rows stored $rows, rows lost $lost"
