#!/usr/bin/env bash
# A PostgreSQL cluster of its own in a folder, for trying lumo-server on several nodes on one
# machine and for the tests of the PostgreSQL backend:
#   private-postgres.sh start DIR PORT   makes DIR/data (once), starts it on 127.0.0.1:PORT and a
#                                        socket in DIR, prints the address for --db
#   private-postgres.sh stop DIR
# User and database "lumo", trusted on loopback only: an example, not a production database.
# PostgreSQL refuses to run as root; run as root, the cluster runs as the postgres user.
set -euo pipefail
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
[ -n "$bin" ] || { echo "PostgreSQL is not installed (Debian package postgresql)" >&2; exit 1; }
as=()
if [ "$(id -u)" -eq 0 ]; then as=(runuser -u postgres --); fi
case "${1:-}" in
  start)
    dir=$(realpath -m "$2") port=$3
    mkdir -p "$dir"
    [ ${#as[@]} -eq 0 ] || chown postgres: "$dir"
    if [ ! -f "$dir/data/PG_VERSION" ]; then
      "${as[@]}" "$bin/initdb" -D "$dir/data" -U lumo -A trust -E UTF8 --no-sync >"$dir/initdb.log"
      fresh=1
    fi
    "${as[@]}" "$bin/pg_ctl" -D "$dir/data" -l "$dir/postgres.log" -w -t 30 \
      -o "-p $port -k $dir -c listen_addresses=127.0.0.1 -c max_connections=200" start >/dev/null
    if [ -n "${fresh:-}" ]; then "${as[@]}" "$bin/createdb" -h "$dir" -p "$port" -U lumo lumo; fi
    echo "postgresql://lumo@127.0.0.1:$port/lumo"
    ;;
  stop)
    dir=$(realpath -m "$2")
    "${as[@]}" "$bin/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null
    ;;
  *)
    echo "usage: $0 start DIR PORT | stop DIR" >&2
    exit 2
    ;;
esac
