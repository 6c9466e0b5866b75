#!/usr/bin/env bash
# runvane-fleet at scale: for each fleet size, MACHINES machines with
# SNAPSHOTS weekly reports each (bench/make_fleet_reports.py, from the
# bundled samples), ingested into SQLite and into PostgreSQL (a private
# server, tests/fleet/with-postgres.sh, with its default settings); prints
# the ingest rate, the time of `missing`, `versions`, `coverage`, `history`
# and `report` (best of three runs of the program, start-up included), the
# page's size, and the query plans that show the indexes they use.
#
#   bench/fleet.sh [MACHINES...]      default: 1000 10000; SNAPSHOTS=20
#
# Needs build/host/runvane-scan and build/host/fleet/runvane-fleet
# (scripts/build.sh host). The reports and databases stay in
# ${FLEET_BENCH_DIR:-/tmp/runvane-fleet-bench} until the next run.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -z "${RUNVANE_FLEET_PG:-}" ]; then exec tests/fleet/with-postgres.sh bash "$0" "$@"; fi

sizes=("$@")
((${#sizes[@]})) || sizes=(1000 10000)
snapshots=${SNAPSHOTS:-20}
scan=$PWD/build/host/runvane-scan
fleet=$PWD/build/host/fleet/runvane-fleet
work=${FLEET_BENCH_DIR:-/tmp/runvane-fleet-bench}
psql_bin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -1)/psql
mkdir -p "$work/samples"
for sample in samples/win10-x64 samples/win7-x86 samples/winxp-x86 samples/win2000-x86; do
  "$scan" --machine "$sample" --format json --output "$work/samples/$(basename "$sample").json"
done

now() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", b - a }'; }
# Best of three runs, in milliseconds; the command's status 1 (machines
# missing a requirement) is an answer, not a failure.
best_ms() {
  local best="" t0 t1 ms
  for _ in 1 2 3; do
    t0=$(now)
    "$@" >/dev/null || [ $? = 1 ]
    t1=$(now)
    ms=$(awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.0f", (b - a) * 1000 }')
    if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
  done
  echo "$best"
}

missing=(missing "Visual C++ 2015-2022 (x64)" ".NET Framework>=4.8")
versions=(versions ".NET Runtime")
# The page's own requirements, so that coverage and history time what the page counts.
requirements=("Visual C++ 2015-2022 (x64)" "Visual C++ 2015-2022 (x86)" ".NET Framework>=4.8")
# Times are wall-clock: on a shared machine compare them with the load.
echo "runvane-fleet benchmark: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg), snapshots per machine: $snapshots"
for n in "${sizes[@]}"; do
  reports=$work/reports-$n-$snapshots
  if [ ! -f "$reports/.complete" ]; then
    rm -rf "$reports"
    t0=$(now)
    python3 bench/make_fleet_reports.py "$n" "$snapshots" "$reports" "$work"/samples/*.json
    touch "$reports/.complete"
    echo "== $n machines: $((n * snapshots)) reports written in $(elapsed "$t0" "$(now)") s ($(du -sh "$reports" | cut -f1))"
  fi
  files=$(find "$reports" -name "*.json" | wc -l)  # fewer than n x snapshots: some machines stop reporting
  for kind in sqlite postgresql; do
    if [ "$kind" = sqlite ]; then
      db=$work/fleet-$n.db
      rm -f "$db" "$db-wal" "$db-shm"
    else
      "$psql_bin" -q "$RUNVANE_FLEET_PG" -c "SET client_min_messages = warning" -c "DROP DATABASE IF EXISTS bench_$n" -c "CREATE DATABASE bench_$n"
      db=${RUNVANE_FLEET_PG%/*}/bench_$n
    fi
    t0=$(now)
    TIMEFORMAT='%U %S'
    { time "$fleet" --db "$db" ingest "$reports" >/dev/null 2>"$work/ingest.err"; } 2>"$work/ingest.cpu"
    seconds=$(elapsed "$t0" "$(now)")
    rate=$(awk -v f="$files" -v s="$seconds" 'BEGIN { printf "%.0f", f / s }')
    cpu=$(awk '{ printf "%.1f", $1 + $2 }' "$work/ingest.cpu")
    lines=$("$fleet" --db "$db" --format csv sql "SELECT COUNT(*) FROM lines" | tail -1 | tr -d '\r')
    echo "== $kind, $n machines x $snapshots snapshots: ingest $files reports ($lines lines) in $seconds s: $rate reports/s ($cpu s processor time of runvane-fleet)"
    echo "   missing ${missing[*]:1}: $(best_ms "$fleet" --db "$db" "${missing[@]}") ms"
    echo "   versions ${versions[*]:1}: $(best_ms "$fleet" --db "$db" "${versions[@]}") ms"
    echo "   coverage of the page's 3 requirements: $(best_ms "$fleet" --db "$db" coverage "${requirements[@]}") ms"
    echo "   history of the page's 3 requirements: $(best_ms "$fleet" --db "$db" history "${requirements[@]}") ms"
    page=$work/fleet-$n-$kind.htm
    echo "   report: $(best_ms "$fleet" --db "$db" report --output "$page") ms, the page $(du -k "$page" | cut -f1) KiB" \
         "($(grep -o "<svg class='chart " "$page" | wc -l) charts)"
    echo "   answers: $("$fleet" --db "$db" --format csv "${missing[@]}" | tail -n +2 | wc -l) missing rows," \
         "$("$fleet" --db "$db" --format csv "${versions[@]}" | tail -n +2 | wc -l) versions"
    { "$fleet" --db "$db" --plan "${missing[@]}" 2>&1 >/dev/null || true; } | sed 's/^/   /'
    "$fleet" --db "$db" --plan "${versions[@]}" 2>&1 >/dev/null | sed 's/^/   /'
  done
done
