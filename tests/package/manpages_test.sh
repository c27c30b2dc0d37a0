#!/usr/bin/env bash
# manpages_test.sh PAGE...: each page renders with every groff warning on and none given,
# mandoc's lint (style included: dates, lines over 80 bytes) finds nothing, lexgrog reads
# its name line, and man -l shows it; no placeholder is left for a build to fill in, and
# no address is named.
set -uo pipefail
status=0
complain() { echo "$1: $2"; status=1; }
for page in "$@"; do
    left=$(grep -nE '@[A-Za-z_]+@|https?://|[A-Za-z0-9.]+@[A-Za-z0-9-]+\.' "$page")
    [ -z "$left" ] || complain "$page (placeholders or addresses)" "$left"
    warnings=$(groff -man -ww -z "$page" 2>&1)
    [ -z "$warnings" ] || complain "$page (groff)" "$warnings"
    if command -v mandoc >/dev/null; then
        lint=$(mandoc -Tlint "$page" 2>&1)
        [ -z "$lint" ] || complain "$page (mandoc)" "$lint"
    else
        echo "mandoc is not installed (scripts/deps installs it): $page is not linted"
    fi
    if command -v lexgrog >/dev/null; then
        lexgrog "$page" >/dev/null 2>&1 || complain "$page (lexgrog)" "$(lexgrog "$page" 2>&1)"
    fi
    if command -v man >/dev/null; then
        shown=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
        [ -z "$shown" ] || complain "$page (man -l)" "$shown"
    fi
done
exit $status
