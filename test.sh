#!/usr/bin/env bash
# Runs every test of Runvane: installs what is missing, builds the host and
# Windows trees, runs the unit tests on the host, then the Windows tests and
# the end-to-end comparisons under Wine. Prints how long each stage took.
set -euo pipefail
cd "$(dirname "$0")"

# Leave no Wine process behind, also when a stage fails.
trap 'bash scripts/wine/stop.sh' EXIT
stage_start=$SECONDS
stage() {
  echo "== $1: $((SECONDS - stage_start)) s"
  stage_start=$SECONDS
}

bash scripts/setup.sh
stage "set-up"
bash scripts/build.sh host
(cd build/host && ctest --output-on-failure -j"$(nproc)")
stage "host build and unit tests"
# The Linux package of the host build, installed with dpkg into an empty
# root: --version of its programs, the service from its unit's command line.
# (scripts/release.sh checks the released one in a clean Debian 12 root.)
rm -rf out/package
bash scripts/make-deb.sh build/host out/package >/dev/null
bash scripts/check-package.sh --light out/package/runvane-tools_*_amd64.deb
stage "Linux package"
# The fuzzing targets of the file readers, built and run once over their
# seeds so that they keep working (scripts/fuzz.sh SECONDS fuzzes).
bash scripts/fuzz.sh 0
stage "fuzzing targets over their seeds"
# The HTML report in headless Chromium: the hostile sample's names stay
# text; a screenshot of the Windows 10 sample's report in out/.
bash scripts/check-html-report.sh
stage "HTML report in a browser"
# runvane-fleet's page in the same browser: machine names stay text; a
# screenshot in out/. (Its SQLite and PostgreSQL cases run in ctest above.)
bash scripts/check-fleet-page.sh
stage "fleet page in a browser"

bash scripts/build.sh win32
# Only the Win32-layer tests run under Wine; the core tests run on the host.
bash scripts/build.sh win32-tests runvane_win_tests
# Nothing the programs import may be missing from Windows 2000; the shipped
# ones carry their version resource.
bash scripts/wine/check-imports.sh build/win32/*.exe
bash scripts/wine/check-imports.sh --version-resource build/win32/app/runvane.exe build/win32/runvane-scan.exe
stage "Windows builds"

bash scripts/wine/make-prefix.sh win64 >/dev/null
stage "64-bit test prefix"
bash scripts/wine/make-prefix.sh win32 win2k >/dev/null
stage "32-bit test prefix"

bash scripts/wine/run-win-tests.sh win64 win32
stage "Windows tests under Wine"
bash scripts/wine/e2e-scan.sh
stage "end-to-end scans under Wine"

# runvane.exe under Wine, used as a person would: its window, menus and
# command line in the 64-bit prefix; start-up and command line in the 32-bit
# prefix as Windows 2000 and as Windows XP.
scripts/e2e/window.sh win64
scripts/e2e/window.sh win2k
scripts/e2e/window.sh winxp
stage "window end to end under Wine"
# The window programs of the test build ask runvane-service on loopback
# (RUNVANE_SERVICE_ADDRESS in CMakePresets.json), so their automatic update
# check answers the same in every run.
bash scripts/build.sh win32-tests runvane runvane-driver runvane-scan
# File > Export As in the window: the five files, the question, the shell,
# the error boxes on an unwritable and on a full desktop.
scripts/e2e/export.sh samples/win10-x64
scripts/e2e/export.sh samples/hostile-x64
stage "report export under Wine"

# The result lists as a user handles them: Tab, the context menu, the
# clipboard, the evidence box, the tooltip.
scripts/e2e/lists.sh
stage "result lists end to end under Wine"
# File > Check a Program...: the open dialog, the verdict in its text window
# beside runvane-scan.exe --needs in the same prefix, Copy.
scripts/e2e/check-program.sh
stage "program check end to end under Wine"
# The web commands against runvane-service on loopback.
scripts/e2e/web.sh
stage "web commands end to end under Wine"
# The Network menu: its three boxes, the public address from the same
# service on loopback and its failure text with the service stopped.
scripts/e2e/network.sh
stage "Network menu end to end under Wine"
