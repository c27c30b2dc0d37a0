#!/usr/bin/env bash
# Builds the fuzz targets with clang in build-fuzz and runs each of them for a bounded time
# on a copy of its seeds. Exits non-zero when any target breaks a property or crashes; the
# input that did it is left in build-fuzz/findings/NAME/ to be committed under
# tests/fuzz/findings/NAME/ with its fix.
#   tests/fuzz/run.sh [SECONDS_PER_TARGET [JOBS]]      (default 40 seconds, 1 job)
set -euo pipefail
cd "$(dirname "$0")/../.."

seconds=${1:-40}
jobs=${2:-1}
build=build-fuzz
targets=(answers names keys transform search)

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DPARNO_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target "${targets[@]/#/fuzz_}"

# Longer documents reach the later fills, the end of the six-space list and the last numbers.
declare -A maxlen=([answers]=300 [names]=64 [keys]=256 [transform]=24000 [search]=600)

status=0
for t in "${targets[@]}"; do
  work="$build/corpus/$t"
  found="$build/findings/$t"
  rm -rf "$found"
  mkdir -p "$work" "$found"
  cp -n tests/fuzz/corpus/"$t"/* "$work"/ 2>/dev/null || true
  log="$build/fuzz-$t.log"
  args=(-max_total_time="$seconds" -max_len="${maxlen[$t]}" -timeout=10 -rss_limit_mb=4096
        -artifact_prefix="$found/" -print_final_stats=1)
  [ -f tests/fuzz/"$t".dict ] && args+=(-dict=tests/fuzz/"$t".dict)
  [ "$t" = transform ] && args+=(-len_control=0)
  if [ "$jobs" -gt 1 ]; then
    args+=(-fork="$jobs" -ignore_crashes=0)
  fi
  set +e
  "$build/tests/fuzz_$t" "${args[@]}" "$work" >"$log" 2>&1
  rc=$?
  set -e
  # With -fork the runs are counted by the parent's progress lines, otherwise by the final stats.
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -n1 || true)
  [ -n "$runs" ] || runs=$(grep -oE '#[0-9]+' "$log" | tail -n1 | tr -d "#" || true)
  if [ "$rc" -ne 0 ] || ls "$found"/* >/dev/null 2>&1; then
    echo "$t: FINDING after ${runs:-?} executions (exit $rc); inputs in $found, log in $log"
    grep -m3 -E 'property broken|ERROR: AddressSanitizer|runtime error|ERROR: libFuzzer' "$log" || true
    status=1
  else
    echo "$t: ${runs:-?} executions in ${seconds}s, no finding"
  fi
done
exit $status
