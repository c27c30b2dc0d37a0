#!/usr/bin/env bash
# installer.sh WINDOWS_BUILD PARNO: the installer WINDOWS_BUILD/parno-*-win64-setup.exe under
# wine, in a wine prefix of its own in a fresh temporary folder, removed at the end with the
# wine server that served it. A silent install into a folder with a space in its name: the
# files byte for byte those of the build, parno.exe --version as the Linux program PARNO
# answers, also found through the PATH in cmd, the entry in Add/Remove Programs and the
# folder at the end of the user's PATH. Then the silent uninstall from that entry: the files,
# the folder, the entry and the PATH entry gone, the PATH as it was before, and a file of the
# user's in the folder kept. Exits 77 (skipped) with the reason where there is no wine or no
# installer.
set -uo pipefail
. "${0%/*}/wineprefix.sh"
[ $# -eq 2 ] || { echo "usage: installer.sh WINDOWS_BUILD PARNO" >&2; exit 2; }
build=$1 linux=$2

needwine
shopt -s nullglob
setup=("$build"/parno-*-win64-setup.exe)
if [ ${#setup[@]} -eq 0 ]; then
  if command -v makensis >/dev/null 2>&1; then
    echo "skipped: no installer in $build (its build makes it)"
  else
    echo "skipped: makensis is not installed (scripts/deps --windows installs NSIS)"
  fi
  exit 77
fi
if [ ! -f "$build/tests/waitall.exe" ]; then
  echo "skipped: no $build/tests/waitall.exe (the Windows build makes it)"
  exit 77
fi

makewineprefix

status=0
fail() { echo "FAILED: $*"; status=1; }
# reg's answer for one value: its type and data, as "TYPE DATA", or nothing.
value() {
  wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' |
    sed -n "s/^    $2    \(REG_[A-Z_]*\)    \(.*\)\$/\1 \2/p"
}
uninstall='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\parno'
environment='HKCU\Environment'

# A PATH of the user's own before: an entry to expand and a closing separator, which the
# uninstall must give back as they were.
before='C:\before;%SystemRoot%\system32;'
wine reg add "$environment" /v Path /t REG_EXPAND_SZ /d "$before" /f >/dev/null ||
  fail "reg add Path: status $?"

folder='C:\Program Files\parno'
installed="$prefix/drive_c/Program Files/parno"
cp "${setup[0]}" "$prefix/drive_c/setup.exe"
echo "+ setup.exe /S /D=$folder"
# /D= takes the rest of the command line as it is, spaces and all, which cmd hands on.
started=$(date +%s%N)
wine cmd /c "start /wait C:\\setup.exe /S /D=$folder" || fail "setup.exe: status $?"
echo "silent install: $((($(date +%s%N) - started) / 1000000)) ms under wine"

listed=$(cd "$installed" 2>/dev/null && ls | sort | tr '\n' ' ')
[ "$listed" = "LICENSE.txt README.txt parno.exe stripno.exe uninstall.exe " ] ||
  fail "the folder holds $listed"
for file in parno.exe stripno.exe zip/README.txt zip/LICENSE.txt; do
  cmp "$build/$file" "$installed/$(basename "$file")" || fail "$(basename "$file") differs from the build's"
done

"$linux" --version >"$out/linux"
echo "+ $folder\\parno.exe --version"
wine "$folder\\parno.exe" --version </dev/null | tr -d '\r' >"$out/windows"
cmp -s "$out/windows" "$out/linux" || fail "parno.exe --version: $(diff "$out/windows" "$out/linux" | head -5)"
echo "+ cmd /c parno --version"
wine cmd /c "parno --version" </dev/null | tr -d '\r' >"$out/windows"
cmp -s "$out/windows" "$out/linux" || fail "parno through the PATH: $(diff "$out/windows" "$out/linux" | head -5)"

path=$(value "$environment" Path)
[ "$path" = "REG_EXPAND_SZ $before$folder" ] || fail "PATH after the install: $path"
for check in "DisplayName|REG_SZ parno and stripno" \
             "DisplayVersion|REG_SZ $("$linux" --version | sed -n '1s/^parno //p')" \
             "InstallLocation|REG_SZ $folder" \
             "UninstallString|REG_SZ \"$folder\\uninstall.exe\"" \
             "QuietUninstallString|REG_SZ \"$folder\\uninstall.exe\" /S"; do
  got=$(value "$uninstall" "${check%%|*}")
  [ "$got" = "${check#*|}" ] || fail "${check%%|*} in Add/Remove Programs: $got"
done

# A document of the user's in the folder: the uninstall takes only what it installed. It runs
# as Add/Remove Programs runs it, and hands its work to a copy of itself: waitall waits for
# both.
printf 'mine' >"$installed/LETTER.DOC"
echo "+ $folder\\uninstall.exe /S"
wine "$build/tests/waitall.exe" "$folder\\uninstall.exe" /S || fail "uninstall.exe: status $?"
listed=$(cd "$installed" 2>/dev/null && ls | tr '\n' ' ')
[ "$listed" = "LETTER.DOC " ] || fail "after the uninstall the folder holds $listed"
wine reg query "$uninstall" >/dev/null 2>&1 && fail "the entry in Add/Remove Programs is still there"
path=$(value "$environment" Path)
[ "$path" = "REG_EXPAND_SZ $before" ] || fail "PATH after the uninstall: $path, not $before"

# Again with no PATH of the user's at all and nothing of the user's in the folder: the PATH
# is the folder alone, and then there is none again, nor the folder.
rm -f "$installed/LETTER.DOC"
wine reg delete "$environment" /v Path /f >/dev/null || fail "reg delete Path: status $?"
echo "+ setup.exe /S /D=$folder, no PATH before"
wine cmd /c "start /wait C:\\setup.exe /S /D=$folder" || fail "setup.exe: status $?"
path=$(value "$environment" Path)
[ "$path" = "REG_EXPAND_SZ $folder" ] || fail "PATH after the install: $path"
echo "+ $folder\\uninstall.exe /S"
wine "$build/tests/waitall.exe" "$folder\\uninstall.exe" /S || fail "uninstall.exe: status $?"
[ ! -e "$installed" ] || fail "the folder is still there: $(ls -A "$installed" | tr '\n' ' ')"
wine reg query "$uninstall" >/dev/null 2>&1 && fail "the entry in Add/Remove Programs is still there"
path=$(value "$environment" Path)
[ -z "$path" ] || fail "PATH after the uninstall: $path, not none"
# Near the installer's longest string (1023 characters) the PATH gets the folder only where
# the whole fits; otherwise it is neither cut nor rewritten, nor when it is too long to read
# whole. Each entry here is 8 characters with its separator: 1000 ends in one.
for case in "1000 added" "1007 kept" "1100 kept"; do
  length=${case% *}
  long=$(printf 'C:\\%s;' $(seq 1000 1200) | cut -c1-$length)
  want=$long
  [ "${case#* }" = added ] && want=$long$folder
  wine reg add "$environment" /v Path /t REG_EXPAND_SZ /d "$long" /f >/dev/null ||
    fail "reg add a PATH of $length: status $?"
  echo "+ setup.exe /S /D=$folder, a PATH of $length characters"
  wine cmd /c "start /wait C:\\setup.exe /S /D=$folder" || fail "setup.exe: status $?"
  [ -f "$installed/parno.exe" ] || fail "a PATH of $length: nothing installed"
  path=$(value "$environment" Path)
  [ "$path" = "REG_EXPAND_SZ $want" ] || fail "a PATH of $length after the install ends ${path: -40}"
  wine "$build/tests/waitall.exe" "$folder\\uninstall.exe" /S || fail "uninstall.exe: status $?"
  [ ! -e "$installed" ] || fail "a PATH of $length: the folder is still there"
  path=$(value "$environment" Path)
  [ "$path" = "REG_EXPAND_SZ $long" ] || fail "a PATH of $length after the uninstall ends ${path: -40}"
done
exit $status
