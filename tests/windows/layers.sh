#!/usr/bin/env bash
# layers.sh WINDOWS_BUILD: runs the Windows side's layer tests (WINDOWS_BUILD/tests/*.exe)
# under wine, in a wine prefix of their own in a fresh temporary folder, removed at the end
# with the wine server that served it. Exits 77 (skipped) with the reason where there is no
# wine or no Windows build.
set -uo pipefail
build=${1:?usage: layers.sh WINDOWS_BUILD}

if ! command -v wine >/dev/null 2>&1; then
  echo "skipped: wine is not installed (scripts/deps --windows installs it)"
  exit 77
fi
shopt -s nullglob
tests=("$build"/tests/*_test.exe)
if [ ${#tests[@]} -eq 0 ]; then
  echo "skipped: no Windows build in $build (scripts/deps --windows installs mingw-w64)"
  exit 77
fi

prefix=$(mktemp -d "${TMPDIR:-/tmp}/parnowine.XXXXXX")
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
trap 'wineserver -k >/dev/null 2>&1; rm -rf "$prefix"' EXIT
if ! wine wineboot -i >"$prefix.boot.log" 2>&1; then
  cat "$prefix.boot.log"
  rm -f "$prefix.boot.log"
  echo "wine could not make its prefix"
  exit 1
fi
rm -f "$prefix.boot.log"

status=0
for t in "${tests[@]}"; do
  echo "+ wine $(basename "$t")"
  wine "$t" || status=1
done
exit $status
