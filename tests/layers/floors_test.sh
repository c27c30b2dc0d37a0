#!/usr/bin/env bash
# floors_test.sh SOURCE: the program's folders use only those below them, and the check
# finds an include that climbs, one that goes sideways, a folder on no floor and a session
# taken below the run.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source=${1:?usage: floors_test.sh SOURCE}
status=0

if ! "$here/floors.sh" "$source"; then
    echo "the program's folders include upwards (above)"
    status=1
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch"/{base,console,records,copy,run,gadgets}
echo '#pragma once' >"$scratch/base/a.h"
printf '#include "base/a.h"\n#include "run/r.h"\n' >"$scratch/copy/c.h"
printf '#include "records/f.h"\n' >"$scratch/console/k.h"
echo '#pragma once' >"$scratch/records/f.h"
printf '#include "copy/c.h"\nvoid go(session& s);\n' >"$scratch/run/r.h"
printf '#include "run/r.h"\nvoid stop(session& s);\n' >"$scratch/copy/c.cpp"
echo '#pragma once' >"$scratch/gadgets/g.h"
found=$("$here/floors.sh" "$scratch")
rc=$?
for expected in "copy/c.h:2: includes run/r.h, a floor above" \
                "console/k.h:1: includes records/f.h, beside it on its floor" \
                "gadgets: holds code but stands on no floor" \
                "copy/c.cpp:2: takes the session below run/ and program/"; do
    if ! grep -qF "$expected" <<<"$found"; then
        echo "the check missed: $expected"
        status=1
    fi
done
if [ "$rc" -ne 1 ] || [ "$(wc -l <<<"$found")" -ne 5 ]; then
    echo "the check gave status $rc and these lines on the planted tree:"
    echo "$found"
    status=1
fi
exit $status
