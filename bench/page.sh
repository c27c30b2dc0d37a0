#!/usr/bin/env bash
# Both programs in the web page against the native programs on a terminal: the page's
# files and their sizes, the time from opening the page to its drawn title screen, and the
# 7 MB benchmark document copied through the page (the copy's wall time from its creation
# to its last write, and the page's main-thread busy time from the last answer to the completion
# screen), beside the CPU time (user + system) of the native program's whole interactive
# run in a pseudo-terminal. Medians of RUNS runs; every copy is checked first.
#   bench/page.sh [native build] [page build]   (defaults build and build-web; RUNS=5)
# Needs what scripts/deps --web installs, and libvterm.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=$(mkdir -p "${1:-$source_dir/build}" && cd "${1:-$source_dir/build}" && pwd)
pagebuild=${2:-$source_dir/build-web}
runs=${RUNS:-5}

"$source_dir/scripts/web" "$pagebuild" >/dev/null
cmake -S "$source_dir" -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target parno stripno ptydrive benchdoc >/dev/null
chromium=$(command -v chromium || command -v chromium-browser)

work=$(mktemp -d "${TMPDIR:-/tmp}/pagebench.XXXXXX")
trap 'rm -rf "$work"' EXIT
source "$source_dir/bench/common.sh"
mkdir -p "$work/docs"
doc=$work/docs/BIG7.DOC
benchdocument "$doc" 7000000 "$work/BIG7"

# The native programs' whole interactive runs, CPU milliseconds.
declare -A nativecpu
for program in parno stripno; do
    for ((i = 0; i < runs; ++i)); do
        driveinteractive "$work/docs" $program BIG7.DOC "$work/BIG7.$program" "$work/figures" "$build/$program"
        cpums "$work/figures"
    done >"$work/native.$program"
    nativecpu[$program]=$(median <"$work/native.$program")
done
rm -f "$work/docs/BIG7.PNX"

PAGE="$pagebuild/page" CHROMIUM="$chromium" DOC="$doc" REF_parno="$work/BIG7.parno" \
    REF_stripno="$work/BIG7.stripno" RUNS=$runs node "$source_dir/bench/page.mjs" >"$work/page.figures"

echo "The page's files ($pagebuild/page):"
total=0
for f in "$pagebuild"/page/*; do
    size=$(stat -c %s "$f")
    total=$((total + size))
    printf '  %-14s %9d bytes\n' "$(basename "$f")" "$size"
done
printf '  %-14s %9d bytes (target at most 1,572,864: 1.5 MB)\n' total "$total"
echo
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }
printf '%-8s %9s %13s %13s %14s %11s %11s\n' program title_ms page_copy_ms page_busy_ms native_cpu_ms copy/native busy/native
for program in parno stripno; do
    copy=$(figure "$work/page.figures" "${program}_copy_ms")
    busy=$(figure "$work/page.figures" "${program}_busy_ms")
    native=${nativecpu[$program]}
    printf '%-8s %9s %13s %13s %14s %11s %11s\n' $program "$(figure "$work/page.figures" "${program}_title_ms")" \
        "$copy" "$busy" "$native" "$(ratio "$copy" "$native")" "$(ratio "$busy" "$native")"
done
echo "(targets: the title within 1,000 ms; the copy at most 3 times the native run's CPU time)"
