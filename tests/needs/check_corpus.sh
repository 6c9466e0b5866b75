#!/usr/bin/env bash
# The runtime check on Windows programs nobody here wrote (corpus.txt,
# fetched by fetch_corpus.py into ~/.cache/runvane-corpus): the PE reader
# against python3-pefile on every file, delay-load imports included, and
# runvane-scan --needs over the whole corpus against three sample machines,
# each output and exit status as tests/needs/expected/corpus-SAMPLE.txt
# holds them. Skipped (status 77) when the registry cannot be reached and
# the cache is empty.
#   check_corpus.sh RUNVANE_SCAN RUNVANE_PE_DUMP
set -uo pipefail
scan=$(realpath "$1")
dump=$(realpath "$2")
here=$(cd "$(dirname "$0")" && pwd)
samples=$(cd "$here/../../samples" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

status=0
corpus=$(/usr/bin/python3 "$here/fetch_corpus.py" "$here/corpus.txt") || status=$?
if [ "$status" = 77 ]; then
  echo "$corpus"
  exit 77
fi
[ "$status" = 0 ] || exit 1

source "$here/../../scripts/verdicts.sh"
check "the reader agrees with pefile over the corpus" /usr/bin/python3 "$here/pefile_agreement.py" --only "$dump" "$corpus"

# SAMPLE STATUS: every file of the corpus, by its path under the cache.
check_corpus() {
  local sample=$1 want=$2 status=0
  local files
  mapfile -t files < <(cd "$corpus" && find . -type f -printf '%P\n' | LC_ALL=C sort)
  (cd "$corpus" && "$scan" --machine "$samples/$sample" --needs "${files[@]}") >"$work/$sample" 2>"$work/$sample.err" ||
    status=$?
  [ "$status" = "$want" ] || fail "corpus on $sample: exit status $status, expected $want ($(cat "$work/$sample.err"))"
  if diff -u "$here/expected/corpus-$sample.txt" "$work/$sample"; then
    pass "corpus on $sample"
  else
    fail "corpus on $sample: output differs from expected/corpus-$sample.txt"
  fi
}
check_corpus win10-x64 1
check_corpus win11-arm64 1
check_corpus win7-x86 1
verdicts_done
