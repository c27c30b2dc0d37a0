#!/usr/bin/env bash
# maintainer_test.sh CMAKE SCRIPT: the package's maintainer is taken from the environment
# as Debian's own tools take it (DEBFULLNAME, NAME; DEBEMAIL, EMAIL; "Name <address>"), and
# from the user and the host where none of them is set.
set -uo pipefail
cmake=$1 script=$2
status=0
check() {
    local want=$1; shift
    local got
    got=$(env -u DEBFULLNAME -u NAME -u DEBEMAIL -u EMAIL "$@" "$cmake" -P "$script" 2>&1)
    if [ "$got" != "$want" ]; then
        echo "with $*: got '$got', wanted '$want'"
        status=1
    fi
}
check "Ann Tester <ann@example.invalid>" DEBFULLNAME="Ann Tester" DEBEMAIL=ann@example.invalid
check "Ann Tester <bo@example.invalid>" DEBFULLNAME="Ann Tester" DEBEMAIL="Bo Tester <bo@example.invalid>"
check "Bo Tester <bo@example.invalid>" DEBEMAIL="Bo Tester <bo@example.invalid>"
check "Cy Tester <cy@example.invalid>" NAME="Cy Tester" EMAIL=cy@example.invalid
check "Ann Tester <ann@example.invalid>" DEBFULLNAME="Ann Tester" NAME="Cy Tester" \
    DEBEMAIL=ann@example.invalid EMAIL=cy@example.invalid
# Nothing set: the login name at the host, the name from the password database.
login=$(id -un)
got=$(env -u DEBFULLNAME -u NAME -u DEBEMAIL -u EMAIL "$cmake" -P "$script" 2>&1)
if [[ $got != *" <$login@"?*">" ]]; then
    echo "with nothing set: got '$got', wanted a name and <$login@host>"
    status=1
fi
exit $status
