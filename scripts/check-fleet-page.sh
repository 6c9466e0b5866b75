#!/usr/bin/env bash
# runvane-fleet's HTML page in a real browser (Debian's chromium, headless):
# the reports of every sample machine and of a generated fleet with twenty
# weeks of history (bench/make_fleet_reports.py) ingested, the page written
# and read back from the document the browser builds: the charts' numbers
# (their data- attributes) are the answers of `coverage`, `history` and
# `versions`; the machine names (one is markup: "PC-<b>&\"'", stale here, so
# that it is drawn in a chart too) stand in the tables and the SVG as text,
# no element came from a name, the one script is the page's own and sorts a
# table by the clicked column; a screenshot in out/.
#
#   scripts/check-fleet-page.sh [SHOT.png]    default: out/fleet-page.png
#
# Needs build/host/runvane-scan and build/host/fleet/runvane-fleet. Prints
# PASS/FAIL lines; exits 1 on a failure.
set -euo pipefail
cd "$(dirname "$0")/.."
shot=${1:-out/fleet-page.png}
scan=build/host/runvane-scan
fleet=build/host/fleet/runvane-fleet
for exe in "$scan" "$fleet"; do
  [ -x "$exe" ] || { echo "check-fleet-page: $exe is missing: scripts/build.sh host" >&2; exit 2; }
done
source scripts/verdicts.sh
source scripts/browser.sh

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
browser_needed check-fleet-page "$work"

mkdir -p "$work/reports/samples"
for sample in samples/*/; do
  name=$(basename "$sample")
  "$scan" --machine "$sample" --format json --output "$work/reports/samples/$name.json"
done
# The hostile sample's lines hold control characters and run to 16 KB, so
# runvane-fleet refuses its report (status 1); the same report with those
# characters taken out and its lines cut to 300 characters keeps its
# markup-named machine on the page.
/usr/bin/python3 - "$work/reports/samples/hostile-x64.json" "$work/reports/samples/hostile-clean.json" <<'PY'
import json
import re
import sys

report = json.load(open(sys.argv[1], encoding="utf-8"))
for key, value in report.items():
    if isinstance(value, list):
        report[key] = [re.sub("[\x00-\x1f\x7f-\x9f]", " ", item)[:300] for item in value]
json.dump(report, open(sys.argv[2], "w", encoding="utf-8"), ensure_ascii=False)
PY
# Fixed times, whatever the samples' clocks say: the markup-named machine
# last reported in October, the others on the day the counts are taken.
/usr/bin/python3 - "$work/reports/samples" <<'PY'
import glob, json, sys
for path in glob.glob(sys.argv[1] + "/*.json"):
    report = json.load(open(path, encoding="utf-8"))
    hostile = "<b>" in report["sys_info"]["computer"]
    report["report"]["generated_utc"] = "2026-10-01T08:00:00Z" if hostile else "2026-12-13T09:30:15Z"
    json.dump(report, open(path, "w", encoding="utf-8"), ensure_ascii=False)
PY
python3 bench/make_fleet_reports.py 40 20 "$work/reports/fleet" \
  "$work/reports/samples/"{win10-x64,win7-x86,winxp-x86,win2000-x86}.json
"$fleet" --db "$work/fleet.db" ingest "$work/reports" >/dev/null 2>"$work/ingest.err" || [ $? = 1 ]
grep -q "hostile-x64.json: line .* holds the control character" "$work/ingest.err" ||
  { echo "FAIL fleet page: the hostile sample's report was not refused"; cat "$work/ingest.err"; exit 1; }
as_of=2026-12-13
requirements=("Visual C++ 2015-2022 (x64)" "Visual C++ 2015-2022 (x86)" ".NET Framework>=4.8")
versions=(".NET Framework" ".NET Runtime" "ASP.NET Core Runtime" "Windows Desktop Runtime" "Java 8 Update")
answer() { "$fleet" --db "$work/fleet.db" --format json --as-of "$as_of" "$@"; }
answer machines >"$work/machines.json"
answer coverage "${requirements[@]}" >"$work/coverage.json"
answer history "${requirements[@]}" >"$work/history.json"
for i in "${!versions[@]}"; do answer versions "${versions[$i]}" >"$work/versions-$i.json"; done
"$fleet" --db "$work/fleet.db" --as-of "$as_of" report --output "$work/fleet.htm"

browser --dump-dom "file://$work/fleet.htm" >"$work/dom.html"
if /usr/bin/python3 - "$work" "$as_of" "${versions[@]}" <<'PY'; then
import datetime
import json
import sys

import html5lib

work, as_of, version_names = sys.argv[1], sys.argv[2], sys.argv[3:]
load = lambda name: json.load(open("%s/%s.json" % (work, name), encoding="utf-8"))
dom = html5lib.parse(open(work + "/dom.html", encoding="utf-8").read(), namespaceHTMLElements=False)
for e in dom.iter():  # SVG's elements by their plain names: "svg", not "{http://www.w3.org/2000/svg}svg"
    if isinstance(e.tag, str):
        e.tag = e.tag.rpartition("}")[2]
machine_rows = load("machines")
machines = [m["machine"] for m in machine_rows]
faults = []
allowed = {"html", "head", "meta", "title", "link", "style", "body", "div", "h1", "h2", "h3", "p", "strong",
           "span", "table", "thead", "tbody", "tr", "th", "td", "script", "details", "summary",
           "svg", "defs", "pattern", "g", "rect", "circle", "line", "polyline", "text"}
names = {e.tag for e in dom.iter()}
if not names <= allowed:
    faults.append("elements from names: %s" % sorted(names - allowed))
scripts = list(dom.iter("script"))
if len(scripts) != 1 or scripts[0].get("src") is not None:
    faults.append("%d scripts, or one from elsewhere" % len(scripts))
if any(e.get("href", "").startswith("http") or e.get("src") for e in dom.iter()):
    faults.append("something loaded from elsewhere")
headings = ["".join(h.itertext()) for h in dom.iter("h2")]
tables = {}
heading = None
for e in dom.iter():  # document order: each table under the heading before it
    if e.tag == "h2":
        heading = "".join(e.itertext())
    elif e.tag == "table" and heading:
        tables[heading] = e
if "Machines" not in tables:
    faults.append("no machines table after the headings %s" % headings)
else:
    rows = [r.findall("td") for r in tables["Machines"].iter("tr")]
    shown = ["".join(tds[0].itertext()) for tds in rows if tds]
    if shown != machines:
        faults.append("machines table %r, not %r" % (shown, machines))
if 'PC-<b>&"\'' not in machines:
    faults.append("the markup-named sample machine is missing: %r" % machines)

# The charts read back: every number drawn is the command line's answer.
charts = lambda kind: [s for s in dom.iter("svg") if kind in s.get("class", "").split()]
counts = lambda e: {k: int(e.get("data-" + k)) for k in ("machines", "met", "missing", "stale")}
drawn = [dict(requirement=s.get("data-requirement"), **counts(s)) for s in charts("coverage")]
if drawn != load("coverage"):
    faults.append("coverage bars %r, not %r" % (drawn, load("coverage")))
drawn = [dict(day=g.get("data-day"), requirement=s.get("data-requirement"), **counts(g))
         for s in charts("history") for g in s.iter("g")]
if drawn != load("history"):
    faults.append("history charts %r, not %r" % (drawn, load("history")))
if len({row["day"] for row in load("history")}) < 20:
    faults.append("fewer than twenty days of history: %r" % load("history"))
bars = lambda s: [(g.get("data-label"), int(g.get("data-value")), g.get("data-marked") == "1") for g in s.iter("g")]
version_charts = [s for s in charts("bars") if s.get("data-chart") == "versions"]
if len(version_charts) != len(version_names):
    faults.append("%d version charts for %d names" % (len(version_charts), len(version_names)))
for i, (name, chart) in enumerate(zip(version_names, version_charts)):
    answer = load("versions-%d" % i)
    newest = max((i for i, row in enumerate(answer) if row["version"] is not None), default=None)
    want = [(row["version"] or "(no version)", row["machines"], i == newest) for i, row in enumerate(answer)]
    if bars(chart) != want:
        faults.append("versions of %s drawn %r, not %r" % (name, bars(chart), want))
# Stale: no snapshot in the 30 days before the end of the day counted at.
end = datetime.datetime.fromisoformat(as_of + "T23:59:59+00:00")
when = lambda m: datetime.datetime.fromisoformat(m["last_taken"].replace("Z", "+00:00"))
stale = sorted((m for m in machine_rows if when(m) < end - datetime.timedelta(days=30)), key=lambda m: m["last_taken"])
want = [(m["machine"], (end - when(m)).days, False) for m in stale]
stale_charts = [s for s in charts("bars") if s.get("data-chart") == "stale"]
if len(stale_charts) != 1 or bars(stale_charts[0]) != want:
    faults.append("stale machines drawn %r, not %r" % ([bars(s) for s in stale_charts], want))
else:
    labels = ["".join(t.itertext()) for t in stale_charts[0].iter("text")]
    if 'PC-<b>&"\'' not in labels:
        faults.append("the markup-named machine is not a text of the stale chart: %r" % labels)
if any(s.find("title") is None or not s.get("aria-label") for s in dom.iter("svg") if "chart" in s.get("class", "").split()):
    faults.append("a chart without its title and aria-label")
for fault in faults:
    print("  " + fault)
sys.exit(1 if faults else 0)
PY
  pass "fleet page: the browser's document holds the machine names as text only"
else
  fail "fleet page: see above"
fi

# The page's own script sorts: a click on the machines table's "legacy"
# heading orders it by that count, two on "machine" by name, descending.
sed 's|</body>|<script>\
var t = document.querySelectorAll("table"), m = t[t.length - 1], h = m.querySelectorAll("th");\
var column = function (i) { return Array.from(m.tBodies[0].rows).map(function (r) { return r.cells[i].textContent; }); };\
h[6].click(); var a = column(6).join(",");\
h[0].click(); h[0].click(); var b = column(0).join("\|");\
document.title = "sorted " + a + " / " + b;\
</script></body>|' "$work/fleet.htm" >"$work/clicked.htm"
browser --dump-dom "file://$work/clicked.htm" >"$work/clicked.html"
got=$(python3 -c 'import html, re, sys; print(html.unescape(re.search("<title>(.*?)</title>", open(sys.argv[1]).read()).group(1)))' "$work/clicked.html")
want=$(python3 - "$work/machines.json" <<'PY'
import json, sys
machines = json.load(open(sys.argv[1], encoding="utf-8"))
print("sorted %s / %s" % (",".join(str(n) for n in sorted(m["legacy"] for m in machines)),
                          "|".join(sorted((m["machine"] for m in machines), reverse=True))))
PY
)
if [ "$got" = "$want" ]; then
  pass "fleet page: a click on a column heading sorts its table, numbers as numbers"
else
  fail "fleet page sorting: '$got', not '$want'"
fi

mkdir -p "$(dirname "$shot")"
rm -f "$shot"
browser --screenshot="$shot" --window-size=1280,2400 --hide-scrollbars "file://$work/fleet.htm" >/dev/null
if [ -s "$shot" ]; then
  pass "fleet page screenshot: $shot"
else
  fail "fleet page screenshot: no image"
  browser_log_tail
fi
verdicts_ok
