#!/usr/bin/env bash
# The HTML report in a real browser (Debian's chromium, headless):
# - the report of samples/hostile-x64, whose program names are made of
#   markup, script and control characters: the page's document as the
#   browser builds it holds exactly the list items as table text and no
#   element that came from a name;
# - a screenshot of the report of samples/win10-x64, to look at.
#
#   scripts/check-html-report.sh [SHOT.png]    default: out/report-win10-x64.png
#
# Needs build/host/runvane-scan. Prints PASS/FAIL lines; exits 1 on a failure.
set -euo pipefail
cd "$(dirname "$0")/.."
shot=${1:-out/report-win10-x64.png}
scan=build/host/runvane-scan
[ -x "$scan" ] || { echo "check-html-report: $scan is missing: scripts/build.sh host" >&2; exit 2; }
source scripts/verdicts.sh
source scripts/browser.sh

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
browser_needed check-html-report "$work"

"$scan" --machine samples/hostile-x64 --format htm --output "$work/hostile.htm"
"$scan" --machine samples/hostile-x64 --format json --output "$work/hostile.json"
browser --dump-dom "file://$work/hostile.htm" >"$work/dom.html"
if /usr/bin/python3 - "$work/dom.html" "$work/hostile.json" <<'PY'; then
import json
import sys

sys.path.insert(0, "tests/reports")
import html5lib  # noqa: E402
from read_back import FALLBACKS, HTML_ELEMENTS, JSON_LISTS, html_text  # noqa: E402

dom = html5lib.parse(open(sys.argv[1], encoding="utf-8").read(), namespaceHTMLElements=False)
report = json.load(open(sys.argv[2], encoding="utf-8"))
lists = [report[name] for name in JSON_LISTS]
lists = [[] if items == [FALLBACKS[k]] else items for k, items in enumerate(lists)]
faults = []
names = {e.tag for e in dom.iter()}
if not names <= HTML_ELEMENTS:
    faults.append("elements from names: %s" % sorted(names - HTML_ELEMENTS))
tables = [[("".join(tds[1].itertext())) for tds in (r.findall("td") for r in t.iter("tr")) if tds]
          for t in dom.iter("table")]
want = [[html_text(i) for i in items] for items in lists if items]
if tables != want:
    faults.append("table text differs from the list items")
# Paragraphs: six header facts, five counts, one per empty list, the footer.
paragraphs = len(list(dom.iter("p")))
if paragraphs != 6 + 5 + sum(1 for items in lists if not items) + 1:
    faults.append("%d paragraphs" % paragraphs)
computer = [("".join(p.itertext())) for p in dom.iter("p") if "".join(p.itertext()).startswith("Computer:")]
if computer != ["Computer: " + report["sys_info"]["computer"]]:
    faults.append("computer paragraph %r" % computer)
for fault in faults:
    print("  " + fault)
sys.exit(1 if faults else 0)
PY
  pass "hostile-x64 report: the browser's document holds the names as text only"
else
  fail "hostile-x64 report: see above"
fi

mkdir -p "$(dirname "$shot")"
"$scan" --machine samples/win10-x64 --format htm --output "$work/win10.htm"
rm -f "$shot"
browser --screenshot="$shot" --window-size=1280,2000 --hide-scrollbars "file://$work/win10.htm" >/dev/null
if [ -s "$shot" ]; then
  pass "win10-x64 report screenshot: $shot"
else
  fail "win10-x64 report screenshot: no image"
  browser_log_tail
fi
verdicts_ok
