# Sourced first by the end-to-end scripts: Wine's windows need a display, so
# a script runs itself again under a private X server (Xvfb), with a bound
# on its whole run.
#
#   on_private_display SECONDS "$@"   re-runs "$0" "$@" under Xvfb, killed
#                                     after SECONDS; returns at once inside
#                                     that run ($RUNVANE_E2E_INSIDE is set)
#   e2e_session SECONDS "$@"          on_private_display, then the Wine
#                                     helpers (scripts/wine/env.sh) sourced
#                                     and the repository the current folder

on_private_display() {
  local seconds=$1
  shift
  [ -z "${RUNVANE_E2E_INSIDE:-}" ] || return 0
  export RUNVANE_E2E_INSIDE=1
  exec timeout --kill-after=30 "$seconds" xvfb-run -a -s '-screen 0 1024x768x24' "$0" "$@"
}

e2e_session() {
  on_private_display "$@"
  local repo
  repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
  source "$repo/scripts/wine/env.sh"
  cd "$repo"
}
