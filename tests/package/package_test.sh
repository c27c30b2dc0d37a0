#!/usr/bin/env bash
# package_test.sh CPACK BUILD VERSION: builds the Debian package of the build, unpacks it
# into a scratch root and runs both programs from there.
set -euo pipefail
cpack=$1 build=$2 version=$3
scratch=$(mktemp -d "${TMPDIR:-/tmp}/parnopackage.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log"; exit 1; }
debs=("$scratch"/out/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "no package: ${debs[*]}"; exit 1; }
[ "$(dpkg-deb -f "${debs[0]}" Package)" = parno ] || { echo "wrong package name"; exit 1; }

dpkg -x "${debs[0]}" "$scratch/root"
for page in parno stripno; do
    [ -f "$scratch/root/usr/share/man/man1/$page.1" ] || { echo "no manual page $page.1"; exit 1; }
    got=$("$scratch/root/usr/bin/$page" --version </dev/null)
    [ "$got" = "$page $version" ] || { echo "$page --version says: $got"; exit 1; }
done

# The packaged parno copies a document from the shell.
printf '\r\n     Hello.\r\n\032' >"$scratch/HELLO.DOC"
"$scratch/root/usr/bin/parno" "$scratch/HELLO.DOC" >"$scratch/report"
[ "$(cut -f3 "$scratch/report")" = 1 ] || { echo "report: $(cat "$scratch/report")"; exit 1; }
head -c 20 "$scratch/HELLO.PNX" | grep -q '     1.  Hello.' || { echo "copy differs"; exit 1; }
echo "package ${debs[0]##*/} installs and runs"
