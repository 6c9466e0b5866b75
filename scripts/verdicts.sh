# One PASS/FAIL count for every check script: the end-to-end scripts, the
# package and browser checks, the Wine scan comparison. Needs nothing but
# bash and may be sourced from any script, once, before the first verdict:
#
#   source "$repo/scripts/verdicts.sh"
#
#   pass TEXT                  prints "PASS TEXT" and counts a pass
#   fail TEXT                  prints "FAIL TEXT" and counts a failure
#   check NAME COMMAND...      runs COMMAND: pass or fail "NAME", or
#                              "LABEL: NAME" while $check_label is set
#   verdicts_ok                true when nothing failed so far
#   verdicts_done              prints "N passed, N failed"; false after any failure
#
# The counts are $passed and $failed; TEXT given to pass and fail is
# prefixed with "$check_label: " as well while that is set:
#   check_label=lists; check "Tab reaches list 1" has "focus: list 1"
#   -> "PASS lists: Tab reaches list 1"

passed=0
failed=0
check_label=${check_label:-}

pass() {
  echo "PASS ${check_label:+$check_label: }$*"
  passed=$((passed + 1))
}

fail() {
  echo "FAIL ${check_label:+$check_label: }$*"
  failed=$((failed + 1))
}

check() {
  if "${@:2}"; then pass "$1"; else fail "$1"; fi
}

verdicts_ok() { ((failed == 0)); }

verdicts_done() {
  echo "$passed passed, $failed failed"
  verdicts_ok
}
