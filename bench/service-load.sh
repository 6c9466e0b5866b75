#!/usr/bin/env bash
# runvane-service under load on loopback: requests per second and the 50th
# and 99th percentile of latency with 50 concurrent clients asking ?ver
# (wrk, 2 threads), with keep-alive and with a new connection per request;
# first alone, then while 1,000 slow clients (a head that never ends, one
# byte a second) and 1,000 idle kept-alive connections are held
# (bench/hold_clients.py, from other loopback addresses); the service's
# resident memory while held and its peak (VmHWM), and how long SIGTERM
# takes to end it with all of them still connected.
#
#   bench/service-load.sh [SECONDS]     each wrk run; default 10
#
# Needs build/host/service/runvane-service (scripts/build.sh host); installs
# wrk (Debian's package) when it is missing. The service runs with the
# bundled pages.conf and its default limits; its log goes to a temporary
# folder. About 2 minutes.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-10}
service=build/host/service/runvane-service
[ -x "$service" ] || { echo "service-load: build $service first (scripts/build.sh host)" >&2; exit 1; }
if ! command -v wrk >/dev/null; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get install -y -q --no-install-recommends wrk >/dev/null
fi
# 2,000 held clients and the load need more descriptors than 1,024.
ulimit -n "$(ulimit -Hn)" 2>/dev/null || true
[ "$(ulimit -n)" = unlimited ] || (($(ulimit -n) >= 4200)) ||
  { echo "service-load: needs 4,200 open files; the hard limit is $(ulimit -Hn)" >&2; exit 1; }

work=$(mktemp -d)
pid=""
holder=""
cleanup() {
  [ -z "$holder" ] || kill "$holder" 2>/dev/null || true
  [ -z "$pid" ] || kill -KILL "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

"$service" --listen 127.0.0.1:0 --config service/pages.conf >"$work/out" 2>"$work/log" &
pid=$!
for _ in $(seq 100); do [ -s "$work/out" ] && break; sleep 0.1; done
port=$(sed -n 's/.*listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$work/out")
[ -n "$port" ] || { cat "$work/log" >&2; echo "service-load: the service did not start" >&2; exit 1; }
url="http://127.0.0.1:$port/?ver"

kb() { sed -n "s/^$1:[[:space:]]*\([0-9]*\) kB/\1/p" "/proc/$pid/status"; }
mb() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }

# The service's processor time so far, in clock ticks (user + system).
ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }

# One wrk run: "REQUESTS_PER_S P50 P99 CPU_US_PER_REQUEST ERRORS". The
# processor time per request holds when other work shares the machine,
# where requests per second do not.
load() {
  local out before
  before=$(ticks)
  out=$(wrk -t2 -c50 -d"${seconds}s" --latency "$@" "$url")
  local rps p50 p99 errors requests cpu
  requests=$(awk '/requests in/ { print $1 }' <<<"$out")
  cpu=$(awk -v t=$(($(ticks) - before)) -v hz="$(getconf CLK_TCK)" -v n="$requests" \
    'BEGIN { printf "%.0f", n ? t * 1e6 / hz / n : 0 }')
  rps=$(awk '/^Requests\/sec:/ { printf "%.0f", $2 }' <<<"$out")
  p50=$(awk '$1 == "50%" { print $2 }' <<<"$out")
  p99=$(awk '$1 == "99%" { print $2 }' <<<"$out")
  errors=$(awk '/Non-2xx|Socket errors/ { sub(/^ +/, ""); printf "%s; ", $0 }' <<<"$out")
  echo "$rps $p50 $p99 $cpu ${errors:-none}"
}

rows=()
row() { rows+=("$(printf '| %-28s | %-10s | %10s | %8s | %8s | %10s | %s |' "$@")"); }
run() {  # run WHILE: both kinds of connection
  local rps p50 p99 cpu errors
  read -r rps p50 p99 cpu errors <<<"$(load)"
  row "$1" "keep-alive" "$rps" "$p50" "$p99" "$cpu" "$errors"
  read -r rps p50 p99 cpu errors <<<"$(load -H 'Connection: close')"
  row "$1" "new each" "$rps" "$p50" "$p99" "$cpu" "$errors"
}

echo "service-load: runvane-service on 127.0.0.1:$port, wrk -t2 -c50 -d${seconds}s per row"
idle_kb=$(kb VmRSS)
run "none"

python3 bench/hold_clients.py "$port" 1000 1000 $((2 * seconds + 15)) >"$work/holder" &
holder=$!
for _ in $(seq 300); do grep -q held "$work/holder" && break; sleep 0.1; done
held_state=$(head -1 "$work/holder")
held_kb=$(kb VmRSS)
held_fds=$(find "/proc/$pid/fd" -mindepth 1 | wc -l)
run "1,000 slow + 1,000 idle"
held_after_kb=$(kb VmRSS)
peak_kb=$(kb VmHWM)  # the most it ever held, all runs included

# SIGTERM with the holder's clients still connected.
start=$(date +%s%N)
kill -TERM "$pid"
wait "$pid" && status=0 || status=$?
stop_ms=$((($(date +%s%N) - start) / 1000000))
pid=""
kill -TERM "$holder" 2>/dev/null || true
wait "$holder" 2>/dev/null || true
holder=""

echo
echo "| clients held beside the load | connection | requests/s |      p50 |      p99 | CPU µs/req | errors |"
echo "|------------------------------|------------|-----------:|---------:|---------:|-----------:|--------|"
printf '%s\n' "${rows[@]}"
echo
echo "held clients: $held_state ($held_fds descriptors open in the service); $(tail -1 "$work/holder")"
echo "resident memory: $(mb "$idle_kb") MB at start, $(mb "$held_kb") MB with the 2,000 held," \
  "$(mb "$held_after_kb") MB after the loads beside them; peak (VmHWM) $(mb "$peak_kb") MB"
echo "log lines written: $(wc -l <"$work/log")"
echo "SIGTERM with the clients held: ended in ${stop_ms} ms, status $status"
