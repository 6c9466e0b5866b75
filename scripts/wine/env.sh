# Shared by the Wine scripts (source it): where the test prefixes live and
# how Wine is started in them.
#
#   source scripts/wine/env.sh
#   dir=$(wine_prefix_dir win64)     # .wine/win64 in the repository
#   wine_in win64 wine64 regedit ... # any Wine command in that prefix
#
# Two prefixes, both cached under .wine/ (gitignored):
#   win64  a 64-bit Windows; 32-bit programs run under WOW64
#   win32  a 32-bit Windows (every process emulated here: slow)
# Wine's 32-bit loader runs through qemu-i386 on kernels without 32-bit
# support (see scripts/setup.sh).

WINE_REPO=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
WINE_ROOT=${RUNVANE_WINE_ROOT:-$WINE_REPO/.wine}
WINE32_LOADER=/usr/lib/wine/wine
WINE64_LOADER=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver

export WINEDEBUG=-all
# Under qemu-i386 the guest address space above 2 GB is taken, and Wine's
# 32-bit start-up probes it in 64 KB steps: some 65000 failing mmap calls,
# each slow under emulation, about 55 s of CPU per process start. Capping
# the guest address space just above Wine's 2 GB user space (it needs the
# shared page at 0x7ffe0000) makes each probe fail at once: 4 s per start.
# Ignored where 32-bit programs run natively.
export QEMU_RESERVED_VA=0x7fff0000
export LC_ALL=C.UTF-8   # Wine cuts arguments at the first non-ASCII byte under LC_ALL=C

wine_die() {
  echo "$(basename "$0"): $*" >&2
  exit 2
}

wine_check_kind() {
  case "$1" in
    win64 | win32) ;;
    *) wine_die "prefix kind must be win64 or win32, not '$1'" ;;
  esac
}

wine_prefix_dir() {
  wine_check_kind "$1"
  echo "$WINE_ROOT/$1"
}

# wine_in KIND COMMAND [ARGS...]: runs COMMAND with the prefix's environment.
# COMMAND "wine" is the 32-bit loader (our programs), "wine64" the 64-bit one.
wine_in() {
  local kind=$1
  shift
  local cmd=$1
  shift
  case "$cmd" in
    wine) cmd=$WINE32_LOADER ;;
    wine64) cmd=$WINE64_LOADER ;;
    wineserver) cmd=$WINESERVER ;;
  esac
  WINEPREFIX=$(wine_prefix_dir "$kind") WINEDLLOVERRIDES=$(wine_overrides "$kind") "$cmd" "$@"
}

# No Mono or Gecko downloads; no debugger (a crashing program just ends, it
# does not wait in winedbg), no menu entries, no browser registration. In
# the 32-bit prefix Wine's device host (winedevice.exe) crashes under qemu
# and every service start then waits for it; it is left out there.
wine_overrides() {
  local o="mscoree,mshtml=;winedbg.exe,winemenubuilder.exe,iexplore.exe=d"
  [ "$1" = win32 ] && o+=";winedevice.exe=d"
  echo "$o"
}

# Windows path of a Unix file: /a/b.reg -> Z:\a\b.reg
wine_zpath() {
  local abs
  abs=$(readlink -f "$1")
  echo "Z:${abs//\//\\}"
}

# Waits for the prefix's processes to end (wineserver -w); for use after
# programs that leave Wine's services running for a while. An emulated
# service that spins (a fault qemu cannot hand to Wine) would make this wait
# forever: after SECONDS (default 120) the prefix's processes are ended
# instead and the status is 124, as for any step that timed out.
wine_wait() {
  local limit=${2:-120}
  if ! timeout "$limit" env WINEPREFIX="$(wine_prefix_dir "$1")" "$WINESERVER" -w; then
    echo "$(basename "$0"): Wine in the $1 prefix did not settle in $limit s; ending it" >&2
    wine_stop "$1"
    return 124
  fi
}

# wine_try STEP TRIES COMMAND [ARGS...]: runs a step of the harness and runs
# it again only when it timed out (status 124, from timeout), at most TRIES
# times in all; a step that failed is never run again. Each try keeps its
# own logs: standard output in out/logs/STEP.tryN.log, standard error in
# out/logs/STEP.tryN.err (the logs of an earlier run of the step go first).
# Sets WINE_TRY_LOG to the last try's output log and returns its status.
# COMMAND may be a shell function.
wine_try() {
  local step=$1 tries=$2
  shift 2
  local logs=$WINE_REPO/out/logs try status=0
  mkdir -p "$logs"
  rm -f "$logs/$step".try*.log "$logs/$step".try*.err
  for ((try = 1; try <= tries; try++)); do
    WINE_TRY_LOG=$logs/$step.try$try.log
    status=0
    "$@" >"$WINE_TRY_LOG" 2>"$logs/$step.try$try.err" || status=$?
    [ "$status" -eq 124 ] || break
    if [ "$try" -lt "$tries" ]; then
      echo "$(basename "$0"): $step timed out (try $try of $tries, logs out/logs/$step.try$try.*); trying again" >&2
    else
      echo "$(basename "$0"): $step timed out in all $tries tries (logs out/logs/$step.try*)" >&2
    fi
  done
  return "$status"
}

# wine_load_sample STEP KIND SAMPLE: lays SAMPLE down in the KIND prefix
# (scripts/wine/load-sample.sh). A load hung on an emulated Wine service
# times out and gets one more try (logs out/logs/STEP.load.tryN.*); a load
# that failed ends the script with its error output.
wine_load_sample() {
  local status=0
  wine_try "$1.load" 2 "$WINE_REPO/scripts/wine/load-sample.sh" "$2" "$3" || status=$?
  if [ "$status" -ne 0 ]; then
    cat "${WINE_TRY_LOG%.log}.err" >&2
    wine_die "loading $3 failed (status $status)"
  fi
}

# wine_drive STEP KIND WORK DRIVER-STEP...: WORK/runvane-driver.exe drives
# WORK/runvane.exe in the KIND prefix through the steps, bounded at 900 s;
# a run that timed out gets one more try. Sets WINE_TRY_LOG to what the
# driver printed (out/logs/STEP.driver.tryN.log).
wine_drive() {
  local step=$1 status=0
  shift
  wine_try "$step.driver" 2 wine_drive_once "$@" || status=$?
  [ "$status" -eq 0 ] || echo "the driver ended with status $status" >&2
}
wine_drive_once() {
  local kind=$1 work=$2
  shift 2
  wine_in "$kind" timeout 900 "$WINE32_LOADER" "$work/runvane-driver.exe" "$(wine_zpath "$work")\\runvane.exe" "$@" \
    </dev/null
}

# The host tool that answers what the end-to-end scripts expect and lay
# down from the program's own code (tests/e2e/e2e_facts_main.cpp).
wine_facts() {
  local tool=$WINE_REPO/build/host/tests/runvane-e2e-facts
  [ -x "$tool" ] || wine_die "$tool is missing: scripts/build.sh host runvane-e2e-facts"
  "$tool" "$@"
}

wine_stop() {
  local dir
  dir=$(wine_prefix_dir "$1")
  [ -d "$dir" ] || return 0
  WINEPREFIX=$dir "$WINESERVER" -k 2>/dev/null || true
  WINEPREFIX=$dir timeout 20 "$WINESERVER" -w 2>/dev/null || true
}
