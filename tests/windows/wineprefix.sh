# Sourced by the shell tests that run under wine.

# Exits 77 (skipped) with the reason where wine is not installed.
needwine() {
  if ! command -v wine >/dev/null 2>&1; then
    echo "skipped: wine is not installed (scripts/deps --windows installs it)"
    exit 77
  fi
}

# makewineprefix: a wine prefix of the test's own ($prefix, exported as WINEPREFIX) in a
# fresh temporary folder, and $out, a fresh temporary folder for the test's files. At exit
# the wine server that served the prefix is ended and both folders are removed. Exits 1
# where wine cannot make the prefix.
makewineprefix() {
  prefix=$(mktemp -d "${TMPDIR:-/tmp}/parnowine.XXXXXX")
  out=$(mktemp -d "${TMPDIR:-/tmp}/parnowineout.XXXXXX")
  export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  trap 'wineserver -k >/dev/null 2>&1; rm -rf "$prefix" "$out"' EXIT
  # The wine server is kept until the end, so that no program starts while it shuts down.
  if ! wineserver -p || ! wine wineboot -i >"$out/boot.log" 2>&1; then
    cat "$out/boot.log"
    echo "wine could not make its prefix"
    exit 1
  fi
  rm -f "$out/boot.log"
}
