#!/usr/bin/env bash
# Runs every test program of a build directory under valgrind's memcheck: any memory error
# or any definite or indirect leak fails. Built without sanitizers (the ordinary build).
#   tests/valgrind.sh [BUILD_DIR [PARALLEL]]      (default build, one per core)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
parallel=${2:-$(nproc)}
logs="$build/valgrind"
mkdir -p "$logs"
rm -f "$logs"/*.log

mapfile -t programs < <(find "$build/tests" -maxdepth 1 -type f -name '*_test' -perm -u+x | sort)
if [ ${#programs[@]} -eq 0 ]; then
  echo "no test programs in $build/tests" >&2
  exit 2
fi

run() {
  local program=$1 logs=$2
  local name
  name=$(basename "$program")
  # Each program runs from its build folder, as ctest runs it.
  (cd "$(dirname "$program")" &&
   valgrind --error-exitcode=1 --leak-check=full --errors-for-leak-kinds=definite,indirect \
            --log-file="$PWD/../valgrind/$name.log" "./$name" >"$PWD/../valgrind/$name.out" 2>&1)
  local rc=$?
  if grep -q 'ERROR SUMMARY: 0 errors' "$logs/$name.log"; then
    [ "$rc" -eq 0 ] && echo "$name: clean" || echo "$name: clean under valgrind, but its tests failed (exit $rc)"
  else
    echo "$name: VALGRIND $(grep -o 'ERROR SUMMARY: [0-9]* errors' "$logs/$name.log" | head -n1) (exit $rc), see $logs/$name.log"
  fi
  return 0
}
export -f run

printf '%s\n' "${programs[@]}" | xargs -P "$parallel" -I{} bash -c 'run "$@"' _ {} "$logs" | sort | tee "$logs/summary"
! grep -q 'VALGRIND\|tests failed' "$logs/summary"
