#!/usr/bin/env bash
# package_test.sh CMAKE CPACK SOURCE VERSION: builds the Debian package as a distribution
# builds it (curses and the C++ runtime as shared libraries), holds it to lintian (no error
# and no warning), unpacks it into a scratch root and runs both programs from there. The
# package's version, each program's --version and each manual page's footer must all be
# VERSION, the project's own; the maintainer is the packager's DEBFULLNAME and DEBEMAIL,
# and no home page is named.
set -euo pipefail
cmake=$1 cpack=$2 source=$3 version=$4
scratch=$(mktemp -d "${TMPDIR:-/tmp}/parnopackage.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
fail() { echo "$*"; exit 1; }
logged() { "$@" >"$scratch/log" 2>&1 || { cat "$scratch/log"; fail "failed: $*"; }; }

# Built as by a packager whose Debian tools know who they are.
export DEBFULLNAME="Package Tester" DEBEMAIL="package-tester@example.invalid"
unset NAME EMAIL
logged "$cmake" -S "$source" -B "$scratch/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DPARNO_STATIC=OFF -DBUILD_TESTING=OFF
logged "$cmake" --build "$scratch/build" -j4
(cd "$scratch/build" && logged "$cpack" -G DEB -B "$scratch/out")
debs=("$scratch"/out/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "no package: ${debs[*]}"
deb=${debs[0]}
[ "$(dpkg-deb -f "$deb" Package)" = parno ] || fail "wrong package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version $(dpkg-deb -f "$deb" Version)"
maintainer="$DEBFULLNAME <$DEBEMAIL>"
[ "$(dpkg-deb -f "$deb" Maintainer)" = "$maintainer" ] || fail "maintainer $(dpkg-deb -f "$deb" Maintainer)"
# The project has no home page yet: the package names none.
[ -z "$(dpkg-deb -f "$deb" Homepage)" ] || fail "home page $(dpkg-deb -f "$deb" Homepage)"

if command -v lintian >/dev/null; then
    # Informational tags may stay; errors and warnings may not.
    lintian --pedantic "$deb" >"$scratch/lintian" 2>/dev/null || true
    if grep -E '^[EW]: ' "$scratch/lintian"; then fail "lintian finds the above"; fi
else
    echo "lintian is not installed (scripts/deps installs it): the package is not checked"
    exit 77
fi

dpkg -x "$deb" "$scratch/root"
root=$scratch/root/usr
for file in doc/parno/README.md doc/parno/copyright doc/parno/changelog.gz; do
    [ -f "$root/share/$file" ] || fail "no $file"
done
# Each output is taken whole before it is searched: with pipefail, a grep -q that leaves at
# its first match would fail the pipe whenever the writer is not done yet (SIGPIPE).
changelog=$(zcat "$root/share/doc/parno/changelog.gz")
grep -qF -- " -- $maintainer  " <<<"$changelog" || fail "changelog's maintainer"
if grep -n 'http://\|https://\|@' "$root/share/doc/parno/copyright" | grep -v '^1:Format: https://www.debian.org/'; then
    fail "the copyright file names an address"
fi
for page in parno stripno; do
    man=$root/share/man/man1/$page.1.gz
    [ -f "$man" ] || fail "no manual page $page.1.gz"
    footer=$(zcat "$man" | grep '^\.TH ')
    [[ $footer == *"\"$page $version\""* ]] || fail "$page.1 footer: $footer"
    got=$("$root/bin/$page" --version </dev/null)
    [ "$(head -n 1 <<<"$got")" = "$page $version" ] || fail "$page --version says: $got"
    libs=$(ldd "$root/bin/$page")
    grep -q 'libncursesw\.so' <<<"$libs" || fail "$page takes curses in whole"
done

# The packaged parno copies a document from the shell.
printf '\r\n     Hello.\r\n\032' >"$scratch/HELLO.DOC"
"$root/bin/parno" "$scratch/HELLO.DOC" >"$scratch/report"
[ "$(cut -f3 "$scratch/report")" = 1 ] || fail "report: $(cat "$scratch/report")"
start=$(head -c 20 "$scratch/HELLO.PNX")
grep -q '     1.  Hello.' <<<"$start" || fail "copy differs"
echo "package ${deb##*/} is lintian clean, installs and runs"
