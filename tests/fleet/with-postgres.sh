#!/usr/bin/env bash
# Runs a command beside a private PostgreSQL server: initdb and pg_ctl in a
# temporary folder (as nobody when run as root, which PostgreSQL refuses),
# listening on a free port of 127.0.0.1 only, stopped and removed at the end
# whatever the command's outcome. The command finds it in RUNVANE_FLEET_PG,
# an address of the server's "postgres" database for the superuser "fleet".
#
#   tests/fleet/with-postgres.sh COMMAND [ARG...]
#   RUNVANE_PG_OPTIONS="-c fsync=off" tests/fleet/with-postgres.sh ...   extra server settings
set -euo pipefail
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
[ -x "$bin/initdb" ] || { echo "with-postgres: PostgreSQL is missing: scripts/setup.sh" >&2; exit 2; }

work=$(mktemp -d /tmp/runvane-pg.XXXXXX)
as_owner=()
if [ "$(id -u)" = 0 ]; then
  chown nobody "$work"
  as_owner=(runuser -u nobody --)
fi
stop() {
  if [ -f "$work/data/postmaster.pid" ]; then
    (cd "$work" && "${as_owner[@]}" "$bin/pg_ctl" -D "$work/data" -m fast -w stop >/dev/null 2>&1) || true
  fi
  rm -rf "$work"
}
trap stop EXIT

port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
cd "$work"
"${as_owner[@]}" "$bin/initdb" -D "$work/data" -U fleet --auth=trust --encoding=UTF8 --locale=C >"$work/initdb.log" 2>&1 ||
  { cat "$work/initdb.log" >&2; exit 2; }
# No Unix socket outside the folder; TCP on loopback only.
if ! "${as_owner[@]}" "$bin/pg_ctl" -D "$work/data" -l "$work/server.log" -w -t 60 \
     -o "-h 127.0.0.1 -p $port -k $work ${RUNVANE_PG_OPTIONS:-}" start >/dev/null; then
  cat "$work/server.log" >&2
  exit 2
fi
cd - >/dev/null
export RUNVANE_FLEET_PG="postgresql://fleet@127.0.0.1:$port/postgres"
status=0
"$@" || status=$?
exit $status
