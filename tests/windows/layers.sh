#!/usr/bin/env bash
# layers.sh WINDOWS_BUILD PARNO STRIPNO: runs the Windows side's layer tests
# (WINDOWS_BUILD/tests/*.exe) under wine, in a wine prefix of their own in a fresh temporary
# folder, removed at the end with the wine server that served it; then both .exe files from
# the shell beside the Linux programs PARNO and STRIPNO, and the zip's contents. Exits 77
# (skipped) with the reason where there is no wine or no Windows build.
set -uo pipefail
. "${0%/*}/wineprefix.sh"
build=${1:?usage: layers.sh WINDOWS_BUILD PARNO STRIPNO}
[ $# -eq 3 ] || { echo "usage: layers.sh WINDOWS_BUILD PARNO STRIPNO" >&2; exit 2; }
declare -A linux=([parno]=$2 [stripno]=$3)

needwine
shopt -s nullglob
tests=("$build"/tests/*_test.exe)
if [ ${#tests[@]} -eq 0 ]; then
  echo "skipped: no Windows build in $build (scripts/deps --windows installs mingw-w64)"
  exit 77
fi

makewineprefix

status=0
for t in "${tests[@]}"; do
  echo "+ wine $(basename "$t")"
  wine "$t" || status=1
done

fail() { echo "FAILED: $*"; status=1; }
for program in parno stripno; do
  # --help and --version as on Linux, with the line ends of Windows (the copies from the
  # shell: tests/windows/wineshell_test.cpp).
  for option in --help --version; do
    echo "+ wine $program.exe $option"
    wine "$build/$program.exe" $option >"$out/windows" 2>"$out/err" </dev/null || fail "$program.exe $option: status $?"
    "${linux[$program]}" $option >"$out/linux"
    tr -d '\r' <"$out/windows" >"$out/plain"
    cmp -s "$out/plain" "$out/linux" || fail "$program.exe $option differs from Linux: $(diff "$out/plain" "$out/linux" | head -5)"
    grep -q $'\r$' "$out/windows" || fail "$program.exe $option: no Windows line ends"
  done
done

zip=("$build"/parno-*-win64.zip)
if [ -f "${zip[0]}" ]; then
  echo "+ the zip"
  listed=$(cmake -E tar tf "${zip[0]}" | sort | tr '\n' ' ')
  [ "$listed" = "LICENSE.txt README.txt parno.exe stripno.exe " ] || fail "the zip holds $listed"
fi
exit $status
