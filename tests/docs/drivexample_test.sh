#!/usr/bin/env bash
# drivexample_test.sh README PROGRAMDIR: the README's --drive example works as written in
# sh (which does not expand ~ after =): its folder is $HOME's, refused while it is not
# there, taken once it is.
set -uo pipefail
readme=$1 programs=$2
line=$(grep -m1 '^parno --drive B=' "$readme")
[ -n "$line" ] || { echo "no --drive example in the README"; exit 1; }
scratch=$(mktemp -d "${TMPDIR:-/tmp}/drivexample.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
run() { HOME=$scratch PATH="$programs:$PATH" sh -c "$line" </dev/null >/dev/null 2>"$scratch/err"; }
run
status=$?
if [ $status -ne 2 ] || ! grep -qF "$scratch/floppy" "$scratch/err"; then
    echo "without the folder: status $status, $(cat "$scratch/err")"
    exit 1
fi
mkdir "$scratch/floppy"
run
status=$?
# Taken: the program then wants a terminal, as the run of the example would have.
if [ $status -ne 1 ] || ! grep -q "needs a terminal" "$scratch/err"; then
    echo "with the folder: status $status, $(cat "$scratch/err")"
    exit 1
fi
