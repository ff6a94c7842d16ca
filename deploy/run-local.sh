#!/usr/bin/env bash
# Several lumo-server nodes sharing one PostgreSQL behind haproxy, all on loopback: a working
# example of a deployment past one machine, and what bench/server-load.sh measures.
#   deploy/run-local.sh start DIR NODES PORT [LUMO_SERVER]
#       PostgreSQL in DIR/pg (port PORT+1), NODES servers on PORT+10.., haproxy on PORT
#   deploy/run-local.sh stop DIR
# Each node takes the options a real one would: --host, --port, --db postgresql://..., --quiet.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
case "${1:-}" in
  start)
    dir=$(realpath -m "$2") nodes=$3 port=$4
    server=${5:-$here/../build-rel/lumo-server}
    mkdir -p "$dir"
    # Whatever fails on the way, nothing started is left running.
    trap '"$0" stop "$dir" > /dev/null 2>&1' ERR
    db=$("$here/private-postgres.sh" start "$dir/pg" $((port + 1)))
    : > "$dir/pids"
    sed "s/@PORT@/$port/" "$here/haproxy.cfg" > "$dir/haproxy.cfg"
    for i in $(seq 1 "$nodes"); do
      p=$((port + 9 + i))
      "$server" --host 127.0.0.1 --port "$p" --db "$db" --quiet > "$dir/node$i.log" 2>&1 &
      echo $! >> "$dir/pids"
      echo "    server node$i 127.0.0.1:$p check inter 2s" >> "$dir/haproxy.cfg"
    done
    # Each must answer within 20 s; one that cannot (a port taken) stops it all.
    up() {
      for _ in $(seq 200); do curl -sf "$1/status" > /dev/null && return 0; sleep 0.1; done
      echo "$1 does not answer (see $dir/*.log)" >&2
      "$0" stop "$dir"
      exit 1
    }
    for i in $(seq 1 "$nodes"); do up "http://127.0.0.1:$((port + 9 + i))"; done
    haproxy -f "$dir/haproxy.cfg" -D -p "$dir/haproxy.pid"
    up "http://127.0.0.1:$port"
    echo "http://127.0.0.1:$port  ($nodes nodes, database $db)"
    ;;
  stop)
    dir=$(realpath -m "$2")
    [ -f "$dir/haproxy.pid" ] && kill "$(cat "$dir/haproxy.pid")" 2>/dev/null || true
    [ -f "$dir/pids" ] && while read -r pid; do kill "$pid" 2>/dev/null || true; done < "$dir/pids"
    [ -f "$dir/pids" ] && while read -r pid; do
      while kill -0 "$pid" 2>/dev/null; do sleep 0.1; done
    done < "$dir/pids"
    "$here/private-postgres.sh" stop "$dir/pg" || true
    rm -f "$dir/pids" "$dir/haproxy.pid"
    ;;
  *)
    echo "usage: $0 start DIR NODES PORT [LUMO_SERVER] | stop DIR" >&2
    exit 2
    ;;
esac
