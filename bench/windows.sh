#!/usr/bin/env bash
# Both programs built for Windows, under wine, against the Linux programs on the same
# machine: the .exe files' sizes, the time from the start to the drawn title screen, and the
# 7 MB benchmark document copied in the interactive run (the wall time from the last answer
# to the completion screen, and the CPU time, user + system, of the program's own process:
# wine's server, which serves every system call of the Windows program, is another process
# and is not counted); then the same document copied from the shell, beside a run of
# --version alone. Medians of RUNS runs; every copy is checked first.
#   bench/windows.sh [native build]   (default build, whose windows/ holds the Windows
#                                      build; RUNS=5)
# Needs what scripts/deps --windows installs, and libvterm.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$source_dir/build}" && pwd)
runs=${RUNS:-5}

cmake --build "$build" --target parno stripno ptydrive benchdoc windowsbuild >/dev/null
work=$(mktemp -d "${TMPDIR:-/tmp}/winbench.XXXXXX")
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" PARNO_MUTE=1
trap 'wineserver -k >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
source "$source_dir/bench/common.sh"
# The wine server is kept until the end, so that no program starts while it shuts down.
mkdir -p "$WINEPREFIX"
wineserver -p
wine wineboot -i >/dev/null 2>&1
mkdir -p "$work/docs"
doc=$work/docs/BIG7.DOC
benchdocument "$doc" 7000000 "$work/BIG7"

echo "The Windows programs ($build/windows):"
for f in parno.exe stripno.exe parno-*-win64.zip; do
    printf '  %-22s %9d bytes\n' "$f" "$(stat -c %s "$build/windows/"$f)"
done
echo
printf '%-8s %-8s %9s %9s %9s\n' program side title_ms copy_ms cpu_ms
# Every wine run first: a wine program started after a Linux run in ptydrive has been seen
# to wait at its start for good, wine's server kept up or not.
for side in wine linux; do
  for program in parno stripno; do
    if [ $side = linux ]; then command=("$build/$program" --drive A=.)
    else command=(wine "$build/windows/$program.exe" --drive A=.); fi
    : >"$work/title" ; : >"$work/copy" ; : >"$work/cpu"
    for ((i = 0; i < runs; ++i)); do
        driveinteractive "$work/docs" $program BIG7.DOC "$work/BIG7.$program" "$work/figures" "${command[@]}"
        figure "$work/figures" title_ms >>"$work/title"
        figure "$work/figures" done_ms >>"$work/copy"
        cpums "$work/figures" >>"$work/cpu"
    done
    printf '%-8s %-8s %9s %9s %9s\n' $program $side "$(median <"$work/title")" \
        "$(median <"$work/copy")" "$(median <"$work/cpu")"
  done
done

# The same document copied from the shell (parno BIG7.DOC): the wall time of the whole run
# and the CPU time of the program's own process, beside a run of --version alone, which is
# the start and end of the program: under wine that is wine's own cost (loading the
# program and its system libraries, and the wine server's answers), which a copy pays once.
echo
printf '%-8s %-8s %-8s %9s %9s\n' program side call wall_ms cpu_ms
for side in wine linux; do
  for program in parno stripno; do
    for call in version copy; do
      if [ $side = linux ]; then command=("$build/$program")
      else command=(wine "$build/windows/$program.exe"); fi
      if [ $call = version ]; then command+=(--version); else command+=(BIG7.DOC); fi
      : >"$work/wall" ; : >"$work/cpu"
      for ((i = 0; i < runs; ++i)); do
        rm -f "$work/docs/BIG7.PNX" "$work/figures"
        "$build/bench/ptydrive" -p -C "$work/docs" -i /dev/null -O "$work/report" -o "$work/figures" -- "${command[@]}"
        [ "$(figure "$work/figures" exit)" = 0 ] ||
            { echo "bench/windows.sh: $program on $side: ${command[*]} failed" >&2; exit 1; }
        if [ $call = copy ]; then
          checkcopy "$work/docs/BIG7.PNX" "$work/BIG7.$program" "$program on $side from the shell"
        fi
        figure "$work/figures" run_ms >>"$work/wall"
        cpums "$work/figures" >>"$work/cpu"
      done
      printf '%-8s %-8s %-8s %9s %9s\n' $program $side $call "$(median <"$work/wall")" "$(median <"$work/cpu")"
    done
  done
done
