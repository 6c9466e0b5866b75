# Sourced by the checks that read a page in a real browser (Debian's
# chromium, headless): check-html-report.sh and check-fleet-page.sh.
#
#   browser_needed NAME WORK  stops the script NAME (status 2) when chromium
#                             is missing; the browser's profile and its
#                             messages (chromium.log) go in the folder WORK
#   browser ARG...            runs chromium on ARG... (--dump-dom FILE_URL,
#                             --screenshot=...), two minutes at most
#   browser_log_tail          the last lines of its messages, after a failure

browser_needed() {
  command -v chromium >/dev/null || { echo "$1: chromium is missing: scripts/setup.sh" >&2; exit 2; }
  browser_work=$2
}

# No sandbox: the checks run as root in containers, where it cannot start.
browser() {
  timeout 120 chromium --headless --no-sandbox --disable-gpu --no-first-run --user-data-dir="$browser_work/profile" \
    "$@" 2>>"$browser_work/chromium.log"
}

browser_log_tail() { tail -5 "$browser_work/chromium.log"; }
