#!/usr/bin/env bash
# manpages_test.sh PAGE...: each page renders with every groff warning on and none given,
# and man -l shows it.
set -uo pipefail
status=0
for page in "$@"; do
    warnings=$(groff -man -ww -z "$page" 2>&1)
    if [ -n "$warnings" ]; then
        echo "$page: $warnings"
        status=1
    fi
    if command -v man >/dev/null; then
        shown=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
        if [ -n "$shown" ]; then
            echo "$page (man -l): $shown"
            status=1
        fi
    fi
done
exit $status
