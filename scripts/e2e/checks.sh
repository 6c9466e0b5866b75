# Sourced by the end-to-end scripts for their verdicts over what the driver
# printed (the file named by $out, read at each call). The counting is
# scripts/verdicts.sh, sourced here: check, pass, fail, verdicts_done.
#
#   check_label=TEXT          what each PASS/FAIL line names
#   has LINE                  true when $out holds LINE as a whole line
#   box_lines N               the Nth message box read: its title, text and
#                             buttons lines
#   driver_output_if_failed ERR  after a failed check: what the driver printed
#                             and the end of its error output ERR
#   update_failed_text        the update check's failure box text, line breaks as \r\n

source "$(dirname "${BASH_SOURCE[0]}")/../verdicts.sh"

update_failed_text='Unable to Check for Updates!\r\n\r\nNo internet connection detected or an external server error occurred.\r\n\r\nPlease check your network connection and try again later.'

has() { grep -Fxq -- "$1" "$out"; }

box_lines() { grep -A2 "^box-title: " "$out" | grep -v '^--$' | sed -n "$((($1 - 1) * 3 + 1)),$(($1 * 3))p"; }

driver_output_if_failed() {
  ((failed)) || return 0
  echo "--- driver output" >&2
  cat "$out" >&2
  tail -20 "$1" >&2
}
