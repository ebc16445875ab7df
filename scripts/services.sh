#!/usr/bin/env bash
# Starts or stops the database servers the tests use.
#   scripts/services.sh start STATE_DIR   -> writes STATE_DIR/env.sh with TEST_FB_* and TEST_PG_*
#   scripts/services.sh stop STATE_DIR
# Firebird: the packaged server on 127.0.0.1:3050 (SYSDBA password set for the run).
# PostgreSQL: a throwaway cluster on a free port of 127.0.0.1.
set -euo pipefail
cmd=${1:?start|stop}; state=${2:?state dir}
mkdir -p "$state"
FB_PASSWORD=${FB_PASSWORD:-masterkey}
PG_PASSWORD=${PG_PASSWORD:-postgres}
PGBIN=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n1)

start_firebird() {
  if (echo >/dev/tcp/127.0.0.1/3050) 2>/dev/null; then
    echo "firebird: port 3050 already in use, reusing it" >&2
  else
    install -d -o firebird -g firebird -m 0770 /run/firebird3.0
    echo "create or alter user SYSDBA password '$FB_PASSWORD' using plugin Srp; commit;" |
      isql-fb -q -user SYSDBA /var/lib/firebird/3.0/system/security3.fdb >/dev/null
    setpriv --reuid=firebird --regid=firebird --init-groups \
      /usr/sbin/fbguard -daemon -onetime -pidfile /run/firebird3.0/fbguard.pid
    for _ in $(seq 1 100); do (echo >/dev/tcp/127.0.0.1/3050) 2>/dev/null && break; sleep 0.1; done
    (echo >/dev/tcp/127.0.0.1/3050) 2>/dev/null || { echo "firebird did not start" >&2; exit 1; }
    echo started >"$state/fb.owned"
  fi
  install -d -o firebird -g firebird -m 0770 "$state/fbdata"
}

start_postgres() {
  local dir="$state/pg"
  rm -rf "$dir"; install -d -o postgres -g postgres "$dir"
  local port=55432
  while (echo >/dev/tcp/127.0.0.1/$port) 2>/dev/null; do port=$((port + 1)); done
  printf '%s\n' "$PG_PASSWORD" >"$dir/pw"; chown postgres "$dir/pw"; chmod 600 "$dir/pw"
  runuser -u postgres -- "$PGBIN/initdb" -D "$dir/data" -U postgres --pwfile="$dir/pw" \
    --auth-host=scram-sha-256 --auth-local=trust -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log"
  runuser -u postgres -- "$PGBIN/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
    -o "-p $port -k $dir -c listen_addresses=127.0.0.1 -c fsync=off -c synchronous_commit=off -c full_page_writes=off" \
    start >/dev/null
  echo "$port" >"$state/pg.port"
}

case "$cmd" in
start)
  start_firebird
  start_postgres
  cat >"$state/env.sh" <<ENV
export TEST_FB_HOST=127.0.0.1
export TEST_FB_PORT=3050
export TEST_FB_USER=SYSDBA
export TEST_FB_PASSWORD='$FB_PASSWORD'
export TEST_FB_DIR='$state/fbdata'
export TEST_PG_HOST=127.0.0.1
export TEST_PG_PORT=$(cat "$state/pg.port")
export TEST_PG_USER=postgres
export TEST_PG_PASSWORD='$PG_PASSWORD'
ENV
  ;;
stop)
  if [ -f "$state/fb.owned" ] && [ -f /run/firebird3.0/fbguard.pid ]; then
    kill -TERM "$(cat /run/firebird3.0/fbguard.pid)" 2>/dev/null || true
    rm -f "$state/fb.owned"
  fi
  if [ -d "$state/pg/data" ]; then
    runuser -u postgres -- "$PGBIN/pg_ctl" -D "$state/pg/data" -m fast -w stop >/dev/null 2>&1 || true
  fi
  ;;
*) echo "usage: $0 start|stop STATE_DIR" >&2; exit 2 ;;
esac
