# Sourced by the end-to-end scripts that run runvane.exe of the win32-tests
# build, which asks a web service on loopback (RUNVANE_SERVICE_ADDRESS of
# that preset): the port it uses, and one listener at a time on it.
#
#   loopback_port BUILD          the port of BUILD's service address (sets $port)
#   start_listener LOG CMD...    starts CMD in the background (sets $server)
#                                and waits (10 s at most) for its first line
#   start_service LOG [CONFIG]   runvane-service on the port
#   stop_server                  stops the listener, if one runs
# Needs scripts/wine/env.sh sourced first (wine_die).

loopback_port() {
  local url
  url=$(sed -n 's/^service=//p' "$1/generated/web_settings.txt")
  port=$(sed -n 's#^http://127\.0\.0\.1:\([0-9][0-9]*\)/.*#\1#p' <<<"$url")
  [ -n "$port" ] || wine_die "the $1 build's service address is $url, not http://127.0.0.1:PORT/..."
  # Another run of these scripts may still hold it for a moment.
  for _ in $(seq 24); do
    ss -Hltn "sport = :$port" | grep -q . || return 0
    echo "port $port is taken; waiting"
    sleep 5
  done
  wine_die "port $port is still taken: stop what listens there first"
}

server=""
stop_server() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
    server=""
  fi
}

start_listener() {
  local log=$1
  shift
  : >"$log.out"
  "$@" >"$log.out" 2>>"$log" &
  server=$!
  for _ in $(seq 100); do
    [ -s "$log.out" ] && return 0
    sleep 0.1
  done
  tail -5 "$log" >&2
  ss -Hltnp "sport = :$port" >&2 || true
  wine_die "the listener did not come up: $*"
}

start_service() {
  start_listener "$1" build/host/service/runvane-service --listen "127.0.0.1:$port" --config "${2:-service/pages.conf}"
}
