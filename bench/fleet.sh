#!/usr/bin/env bash
# runvane-fleet at scale: for each fleet size, MACHINES machines with
# SNAPSHOTS weekly reports each (bench/make_fleet_reports.py, from the
# bundled samples; most reports equal the one before), ingested into SQLite
# and into PostgreSQL (a private server, tests/fleet/with-postgres.sh, with
# its default settings). Prints the ingest rate, the time of `missing`,
# `versions`, `coverage`, `history` and `report` (best of three runs of the
# program, start-up included; the page's size), the
# same `missing` over a database of only the latest report of each machine
# (a question about "now" should not slow down with history), the database
# sizes, the bytes a snapshot equal to the one before costs (the latest
# reports again, a year earlier), the processor time of the questions and
# of the program's start alone, and the query plans.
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
pg_bin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -1)
psql() { "$pg_bin/psql" -X -q -v ON_ERROR_STOP=1 "$@"; }
mkdir -p "$work/samples"
for sample in samples/win10-x64 samples/win7-x86 samples/winxp-x86 samples/win2000-x86; do
  "$scan" --machine "$sample" --format json --output "$work/samples/$(basename "$sample").json"
done
# `sql` on PostgreSQL runs only as a role that may only read.
psql "$RUNVANE_FLEET_PG" -c "SET client_min_messages = warning" \
  -c "DO \$\$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'bench_reader') THEN CREATE ROLE bench_reader LOGIN; END IF; END \$\$"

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

# Processor time of one run, user and system, in milliseconds.
cpu_ms() {
  local TIMEFORMAT='%U %S'
  { time "$@" >/dev/null 2>&1 || true; } 2>&1 | awk '{ printf "%.0f", ($1 + $2) * 1000 }'
}

# A new database of the kind and name: its --db target on stdout.
fresh_db() {
  local kind=$1 name=$2
  if [ "$kind" = sqlite ]; then
    rm -f "$work/$name.db" "$work/$name.db-wal" "$work/$name.db-shm"
    echo "$work/$name.db"
  else
    psql "$RUNVANE_FLEET_PG" -c "SET client_min_messages = warning" -c "DROP DATABASE IF EXISTS $name" -c "CREATE DATABASE $name"
    echo "${RUNVANE_FLEET_PG%/*}/$name"
  fi
}
# The database's size in bytes (SQLite: its log written back first).
db_bytes() {
  local kind=$1 db=$2
  if [ "$kind" = sqlite ]; then
    sqlite3 "$db" "PRAGMA wal_checkpoint(TRUNCATE)" >/dev/null
    stat -c %s "$db"
  else
    psql -t -A "$db" -c "VACUUM" -c "SELECT pg_database_size(current_database())"
  fi
}
reader_of() {
  local kind=$1 db=$2
  if [ "$kind" = sqlite ]; then echo "$db"; else
    "$fleet" --db "$db" grant-reader bench_reader >/dev/null
    echo "${db/\/\/fleet@/\/\/bench_reader@}"
  fi
}

missing=(missing "Visual C++ 2015-2022 (x64)" ".NET Framework>=4.8")
versions=(versions ".NET Runtime")
# The page's own requirements, so that coverage and history time what the page counts.
requirements=("Visual C++ 2015-2022 (x64)" "Visual C++ 2015-2022 (x86)" ".NET Framework>=4.8")
# Times are wall-clock: on a shared machine compare them with the load.
echo "runvane-fleet benchmark: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg), snapshots per machine: $snapshots"
table=()
for n in "${sizes[@]}"; do
  reports=$work/reports-$n-$snapshots
  if [ ! -f "$reports/.complete" ]; then
    rm -rf "$reports"
    t0=$(now)
    python3 bench/make_fleet_reports.py "$n" "$snapshots" "$reports" "$work"/samples/*.json
    touch "$reports/.complete"
    echo "== $n machines: $((n * snapshots)) reports written in $(elapsed "$t0" "$(now)") s ($(du -sh "$reports" | cut -f1))"
  fi
  # The latest report of each machine alone, as links; and the same
  # reports a year earlier: snapshots equal to the latest.
  latest=$work/latest-$n-$snapshots
  earlier=$work/earlier-$n-$snapshots
  if [ ! -f "$earlier/.complete" ]; then
    rm -rf "$latest" "$earlier"
    mkdir -p "$latest" "$earlier"
    python3 - "$reports" "$latest" "$earlier" <<'PY'
import os
import sys

reports, latest, earlier = sys.argv[1:4]
for machine in sorted(os.listdir(reports)):
    folder = os.path.join(reports, machine)
    if not os.path.isdir(folder):
        continue
    last = os.path.join(folder, sorted(os.listdir(folder))[-1])
    os.symlink(last, os.path.join(latest, machine + ".json"))
    text = open(last, encoding="utf-8").read().replace('"generated_utc": "2026-', '"generated_utc": "2025-')
    open(os.path.join(earlier, machine + ".json"), "w", encoding="utf-8").write(text)
PY
    touch "$earlier/.complete"
  fi
  files=$(find "$reports" -name "*.json" | wc -l)  # fewer than n x snapshots: some machines stop reporting
  for kind in sqlite postgresql; do
    db=$(fresh_db "$kind" "bench_$n")
    t0=$(now)
    TIMEFORMAT='%U %S'
    { time "$fleet" --db "$db" ingest "$reports" >/dev/null 2>"$work/ingest.err"; } 2>"$work/ingest.cpu"
    seconds=$(elapsed "$t0" "$(now)")
    rate=$(awk -v f="$files" -v s="$seconds" 'BEGIN { printf "%.0f", f / s }')
    cpu=$(awk '{ printf "%.1f", $1 + $2 }' "$work/ingest.cpu")
    reader=$(reader_of "$kind" "$db")
    count() { "$fleet" --db "$reader" --format csv sql "SELECT COUNT(*) FROM $1" | tail -1 | tr -d '\r'; }
    lines=$(count lines)
    stored=$("$fleet" --db "$db" --format csv machines | tail -n +2 | wc -l)
    echo "== $kind, $n machines x $snapshots snapshots: ingest $files reports ($lines lines as the views show them," \
         "$(count snapshots) snapshots of $stored machines; $(wc -l <"$work/ingest.err") lines on standard error)" \
         "in $seconds s: $rate reports/s ($cpu s processor time of runvane-fleet)"
    missing_ms=$(best_ms "$fleet" --db "$db" "${missing[@]}")
    versions_ms=$(best_ms "$fleet" --db "$db" "${versions[@]}")
    start_ms=$(best_ms "$fleet" --version)
    echo "   missing ${missing[*]:1}: $missing_ms ms ($(cpu_ms "$fleet" --db "$db" "${missing[@]}") ms processor time)"
    echo "   versions ${versions[*]:1}: $versions_ms ms ($(cpu_ms "$fleet" --db "$db" "${versions[@]}") ms processor time)"
    echo "   the program's start alone (--version): $start_ms ms"
    echo "   coverage of the page's 3 requirements: $(best_ms "$fleet" --db "$db" coverage "${requirements[@]}") ms"
    echo "   history of the page's 3 requirements: $(best_ms "$fleet" --db "$db" history "${requirements[@]}") ms"
    page=$work/fleet-$n-$kind.htm
    echo "   report: $(best_ms "$fleet" --db "$db" report --output "$page") ms, the page $(du -k "$page" | cut -f1) KiB" \
         "($(grep -o "<svg class='chart " "$page" | wc -l) charts)"
    echo "   answers: $("$fleet" --db "$db" --format csv "${missing[@]}" | tail -n +2 | wc -l) missing rows," \
         "$("$fleet" --db "$db" --format csv "${versions[@]}" | tail -n +2 | wc -l) versions"
    bytes=$(db_bytes "$kind" "$db")
    # The same machines with their latest report only.
    one=$(fresh_db "$kind" "bench_${n}_latest")
    "$fleet" --db "$one" ingest "$latest" >/dev/null 2>&1 || true
    one_ms=$(best_ms "$fleet" --db "$one" "${missing[@]}")
    one_bytes=$(db_bytes "$kind" "$one")
    per_snapshot=$(awk -v a="$bytes" -v b="$one_bytes" -v s="$(((snapshots - 1) * n))" 'BEGIN { printf "%.0f", (a - b) / s }')
    "$fleet" --db "$one" ingest "$earlier" >/dev/null 2>&1 || true
    two_bytes=$(db_bytes "$kind" "$one")
    per_unchanged=$(awk -v a="$two_bytes" -v b="$one_bytes" -v s="$n" 'BEGIN { printf "%.0f", (a - b) / s }')
    ratio=$(awk -v a="$missing_ms" -v b="$one_ms" 'BEGIN { printf "%.2f", a / (b > 0 ? b : 1) }')
    echo "   the same missing with 1 snapshot per machine: $one_ms ms (x$ratio with $snapshots)"
    echo "   database: $((bytes / 1024)) KB; with 1 snapshot per machine $((one_bytes / 1024)) KB;" \
         "each of the $(((snapshots - 1) * n)) later snapshots: $per_snapshot bytes; a snapshot equal to" \
         "the one before: $per_unchanged bytes"
    { "$fleet" --db "$db" --plan "${missing[@]}" 2>&1 >/dev/null || true; } | sed 's/^/   /'
    "$fleet" --db "$db" --plan "${versions[@]}" 2>&1 >/dev/null | sed 's/^/   /'
    table+=("$(printf '| %s | %s | %s (%s s cpu) | %s | %s | %s (x%s) | %s | %s MB | %s | %s |' "$kind" \
      "$n x $snapshots" "$rate" "$cpu" "$missing_ms" "$versions_ms" "$one_ms" "$ratio" "$start_ms" \
      "$((bytes / 1024 / 1024))" "$per_snapshot" "$per_unchanged")")
  done
done
echo
echo "| database | machines x snapshots | ingest reports/s | missing ms | versions ms | missing ms, 1 snapshot each | start alone ms | size | bytes per later snapshot | bytes per unchanged snapshot |"
echo "|---|---|---|---|---|---|---|---|---|---|"
printf '%s\n' "${table[@]}"
