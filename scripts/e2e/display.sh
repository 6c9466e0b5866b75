# Sourced first by the end-to-end scripts: Wine's windows need a display, so
# a script runs itself again under a private X server (Xvfb), with a bound
# on its whole run.
#
#   on_private_display SECONDS "$@"   re-runs "$0" "$@" under Xvfb, killed
#                                     after SECONDS; returns at once inside
#                                     that run ($RUNVANE_E2E_INSIDE is set)

on_private_display() {
  local seconds=$1
  shift
  [ -z "${RUNVANE_E2E_INSIDE:-}" ] || return 0
  export RUNVANE_E2E_INSIDE=1
  exec timeout --kill-after=30 "$seconds" xvfb-run -a -s '-screen 0 1024x768x24' "$0" "$@"
}
