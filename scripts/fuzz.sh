#!/usr/bin/env bash
# Fuzzes the file readers with libFuzzer (clang, -fsanitize=fuzzer,address,
# undefined): the .reg reader, the machine.ini reader and the hive machine
# (a hive opened as runvane-scan --hive opens it, every key and value read),
# the PE reader (a program's headers and tables, then its needs) and the
# check runvane-fleet makes of a report before it stores it.
#   scripts/fuzz.sh [SECONDS]   each target SECONDS long (default 180)
#   scripts/fuzz.sh 0           each target once over its seeds (test.sh)
# Seeds: the samples' .reg files and machine.ini, and their hives written by
# runvane-reg2hive; for the PE reader, Windows files from Debian's Wine,
# MinGW-w64 and Mono packages and the runtime check's test programs. The corpora grow in build/fuzz/corpus/TARGET; a crash
# leaves its input in build/fuzz/ and fails the script.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-180}

# Debian 12's clang and its libFuzzer runtime, installed on first use.
need=()
have_pkg() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'ok installed'; }
for pkg in clang-14 libclang-rt-14-dev libhivex-dev; do have_pkg "$pkg" || need+=("$pkg"); done
if ((${#need[@]})); then
  echo "fuzz: installing ${need[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${need[@]}"
fi

out=build/fuzz
mkdir -p "$out"
# The report model behind the JSON report's names wants the version and web
# settings the host build's configuration writes.
generated=build/host/generated
[ -f "$generated/web/build_settings.h" ] || cmake --preset host >/dev/null
flags=(-std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -I. -I"$generated")
object_flags=(-std=c++20 -g -O1 -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -I.
              -I"$generated")
# The readers and all they use: the portable files of platform/ and common/,
# compiled once into an archive each target links against (the linker takes
# what a target needs), so a new source file needs no list here. A file is
# compiled again when it or any header there is newer than its object.
mkdir -p "$out/obj"
object_of() { echo "$out/obj/$(tr / _ <<<"${1%.cpp}").o"; }
newest_header=$(ls -t platform/*.h platform/*/*.h common/*.h pe/*.h needs/*.h scan/*.h detect/*.h reports/*.h sysinfo/*.h web/*.h \
  fleet/report_check.h | head -1)
objects=()
stale=()
# The PE reader and the runtime table it feeds, with the scan model and
# detectors behind the requirement rule the table's needs are written in;
# the JSON report reader and the fleet's report check (with the report
# model, the system texts and the web settings its names come with).
for src in platform/*.cpp platform/*/*.cpp common/*.cpp pe/*.cpp needs/*.cpp scan/*.cpp detect/*.cpp reports/*.cpp \
  desktop/*.cpp sysinfo/*.cpp web/*.cpp fleet/report_check.cpp; do
  case $src in *_win.cpp) continue ;; esac
  obj=$(object_of "$src")
  objects+=("$obj")
  if [ ! -f "$obj" ] || [ "$src" -nt "$obj" ] || [ "$newest_header" -nt "$obj" ]; then stale+=("$src"); fi
done
if ((${#stale[@]})); then
  echo "fuzz: compiling ${#stale[@]} reader sources"
  pids=()
  for src in "${stale[@]}"; do
    clang++-14 "${object_flags[@]}" -c "$src" -o "$(object_of "$src")" &
    pids+=($!)
    if ((${#pids[@]} >= 2)); then  # two at a time; a failed one ends the script
      wait "${pids[0]}"
      pids=("${pids[@]:1}")
    fi
  done
  for pid in "${pids[@]}"; do wait "$pid"; done
  rm -f "$out/libreaders.a"
fi
[ -f "$out/libreaders.a" ] || ar rcs "$out/libreaders.a" "${objects[@]}"
for target in reg_file_fuzz machine_ini_fuzz hive_fuzz pe_reader_fuzz report_check_fuzz; do
  if [ ! -x "$out/$target" ] || [ "tests/fuzz/$target.cpp" -nt "$out/$target" ] || [ "$out/libreaders.a" -nt "$out/$target" ]; then
    echo "fuzz: building $target"
    clang++-14 "${flags[@]}" "tests/fuzz/$target.cpp" "$out/libreaders.a" -lhivex -o "$out/$target"
  fi
done

# Seeds from the samples; the hives through the host build's converter.
bash scripts/build.sh host runvane-reg2hive runvane-scan >/dev/null
seeds=$out/seeds
rm -rf "$seeds"
mkdir -p "$seeds/reg_file_fuzz" "$seeds/machine_ini_fuzz" "$seeds/hive_fuzz" "$seeds/pe_reader_fuzz" \
  "$seeds/report_check_fuzz"
for sample in samples/*/; do
  name=$(basename "$sample")
  for reg in "$sample"*.reg; do cp "$reg" "$seeds/reg_file_fuzz/$name-$(basename "$reg")"; done
  cp "$sample/machine.ini" "$seeds/machine_ini_fuzz/$name.ini"
  build/host/tests/runvane-reg2hive "$sample" "$seeds/root-$name"
  for hive in "$seeds/root-$name"/*/System32/config/* "$seeds/root-$name"/*/*/NTUSER.DAT; do
    [ -f "$hive" ] && cp "$hive" "$seeds/hive_fuzz/$name-$(basename "$hive")"
  done
done

# A few real programs of each kind: small ones, so a run covers many.
bash scripts/build.sh host needs_test_programs >/dev/null
pe_seeds=(build/host/tests/needs-programs/*/*.exe build/host/tests/needs-programs/*/*.dll
  build/host/tests/needs-programs/dotnet/*.json build/host/tests/needs-programs/dotnet/*.config)
# Those under 200 KB: the tables a mutation reaches lie near the start.
pe_seeds+=($(find /usr/lib/i386-linux-gnu/wine/i386-windows /usr/lib/x86_64-linux-gnu/wine/x86_64-windows \
  -name '*.dll' -size -200k 2>/dev/null | sort | awk 'NR % 40 == 1'))
pe_seeds+=($(find -L /usr/lib/mono/4.5 -maxdepth 1 -name '*.dll' -size -200k 2>/dev/null | sort | head -5))
for seed in "${pe_seeds[@]}"; do
  [ -f "$seed" ] && cp "$seed" "$seeds/pe_reader_fuzz/$(basename "$(dirname "$seed")")-$(basename "$seed")"
done

# Reports: each sample's JSON report, as runvane-scan writes it.
for sample in samples/*/; do
  build/host/runvane-scan --machine "$sample" --format json --output "$seeds/report_check_fuzz/$(basename "$sample").json"
done

status=0
for target in reg_file_fuzz machine_ini_fuzz hive_fuzz pe_reader_fuzz report_check_fuzz; do
  corpus=$out/corpus/$target
  mkdir -p "$corpus"
  if [ "$seconds" = 0 ]; then
    args=(-runs=0)
  else
    args=(-max_total_time="$seconds" -print_final_stats=1)
  fi
  echo "== $target"
  if ! "$out/$target" "${args[@]}" -rss_limit_mb=2048 -artifact_prefix="$out/$target-" "$corpus" "$seeds/$target" \
    >"$out/$target.log" 2>&1; then
    status=1
    echo "fuzz: $target failed; its input is in $out/, the log in $out/$target.log" >&2
  fi
  grep -E '^(#[0-9]+.*(DONE|INITED)|stat::number_of_executed_units|stat::peak_rss_mb|==[0-9]+==ERROR|SUMMARY)' \
    "$out/$target.log" | tail -5
done
exit $status
