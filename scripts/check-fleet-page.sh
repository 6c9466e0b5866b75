#!/usr/bin/env bash
# runvane-fleet's HTML page in a real browser (Debian's chromium, headless):
# the reports of every sample machine ingested, the page written and read
# back from the document the browser builds: the machine names (one is
# markup: "PC-<b>&\"'") stand in the machines table as text, no element
# came from a name, the one script is the page's own and sorts a table by
# the clicked column; a screenshot in out/.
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
command -v chromium >/dev/null || { echo "check-fleet-page: chromium is missing: scripts/setup.sh" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# No sandbox: the checks run as root in containers, where it cannot start.
browser() { timeout 120 chromium --headless --no-sandbox --disable-gpu --no-first-run --user-data-dir="$work/profile" "$@" 2>>"$work/chromium.log"; }

mkdir -p "$work/reports"
for sample in samples/*/; do
  name=$(basename "$sample")
  "$scan" --machine "$sample" --format json --output "$work/reports/$name.json"
done
# The hostile sample's lines hold control characters and run to 16 KB, so
# runvane-fleet refuses its report (status 1); the same report with those
# characters taken out and its lines cut to 300 characters keeps its
# markup-named machine on the page.
/usr/bin/python3 - "$work/reports/hostile-x64.json" "$work/reports/hostile-clean.json" <<'PY'
import json
import re
import sys

report = json.load(open(sys.argv[1], encoding="utf-8"))
for key, value in report.items():
    if isinstance(value, list):
        report[key] = [re.sub("[\x00-\x1f\x7f-\x9f]", " ", item)[:300] for item in value]
json.dump(report, open(sys.argv[2], "w", encoding="utf-8"), ensure_ascii=False)
PY
"$fleet" --db "$work/fleet.db" ingest "$work/reports" >/dev/null 2>"$work/ingest.err" || [ $? = 1 ]
grep -q "hostile-x64.json: line .* holds the control character" "$work/ingest.err" ||
  { echo "FAIL fleet page: the hostile sample's report was not refused"; cat "$work/ingest.err"; exit 1; }
"$fleet" --db "$work/fleet.db" --format json machines >"$work/machines.json"
"$fleet" --db "$work/fleet.db" report --output "$work/fleet.htm"

failed=0
browser --dump-dom "file://$work/fleet.htm" >"$work/dom.html"
if /usr/bin/python3 - "$work/dom.html" "$work/machines.json" <<'PY'; then
import json
import sys

import html5lib

dom = html5lib.parse(open(sys.argv[1], encoding="utf-8").read(), namespaceHTMLElements=False)
machines = [m["machine"] for m in json.load(open(sys.argv[2], encoding="utf-8"))]
faults = []
allowed = {"html", "head", "meta", "title", "link", "style", "body", "div", "h1", "h2", "h3", "p", "strong",
           "span", "table", "thead", "tbody", "tr", "th", "td", "script"}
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
for fault in faults:
    print("  " + fault)
sys.exit(1 if faults else 0)
PY
  echo "PASS fleet page: the browser's document holds the machine names as text only"
else
  echo "FAIL fleet page: see above"
  failed=1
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
  echo "PASS fleet page: a click on a column heading sorts its table, numbers as numbers"
else
  echo "FAIL fleet page sorting: '$got', not '$want'"
  failed=1
fi

mkdir -p "$(dirname "$shot")"
rm -f "$shot"
browser --screenshot="$shot" --window-size=1280,2400 --hide-scrollbars "file://$work/fleet.htm" >/dev/null
if [ -s "$shot" ]; then
  echo "PASS fleet page screenshot: $shot"
else
  echo "FAIL fleet page screenshot: no image"
  tail -5 "$work/chromium.log"
  failed=1
fi
exit $failed
