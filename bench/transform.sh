#!/usr/bin/env bash
# Measures the whole copy through both rules against the tools a user would pick instead,
# on one generated WORDSTAR document: speed, CPU, user-space instructions, peak memory and
# system calls per 255-byte record.
#   bench/transform.sh [BUILD_DIR] [BYTES]     (defaults: build, 7000000)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
bytes=${2:-7000000}
bench="$build/bench/transform_bench"
[ -x "$bench" ] || cmake --build "$build" --target transform_bench >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$bench" make BIG.DOC "$bytes" 1
"$bench" parno "$work" BIG.DOC NUMBERED.DOC   # stripno's document: one with numbers
size=$(stat -c %s BIG.DOC)
records=$(( (size + 254) / 255 ))

# Each tool as one shell command over the document, its output in OUT.
declare -A run=(
  [parno]="\"$bench\" parno \"$work\" BIG.DOC OUT"
  [stripno]="\"$bench\" stripno \"$work\" NUMBERED.DOC OUT"
  [sed]="LC_ALL=C sed -E 's/^(     )[0-9]+[.]../\\1/' BIG.DOC > OUT"
  [awk]="LC_ALL=C awk '{sub(/^     [0-9]+\\.../,\"     \")}1' BIG.DOC > OUT"
  [dd]="dd if=BIG.DOC of=OUT bs=255 status=none"
  [cat]="cat BIG.DOC > OUT"
)
order="parno stripno sed awk dd cat"

have() { command -v "$1" >/dev/null 2>&1; }

# Best of seven by CPU time: elapsed, user and system seconds, peak resident kilobytes,
# taken with getrusage for the command and the programs it starts (the peak is that of a
# forked interpreter until the exec; peak() below measures it right).
timing() {
  python3 - "$1" <<'PY'
import os, resource, subprocess, sys, time
best = None
for _ in range(7):
    if os.path.exists("OUT"): os.remove("OUT")
    pid = os.fork()
    if pid == 0:
        os.execv("/bin/sh", ["sh", "-c", sys.argv[1]])
    t = time.perf_counter()
    _, status, r = os.wait4(pid, 0)
    e = time.perf_counter() - t
    run = (r.ru_utime + r.ru_stime, e, r.ru_utime, r.ru_stime, r.ru_maxrss)
    if best is None or run < best: best = run
print(f"{best[1]:.4f} {best[2]:.4f} {best[3]:.4f} {best[4]}")
PY
}

# Peak resident kilobytes of the largest program the command runs.
peak() {
  if [ -x /usr/bin/time ]; then
    rm -f OUT
    /usr/bin/time -f "%M" sh -c "exec sh -c '$(printf %s "$1" | sed "s/'/'\\\\''/g")'" 2>&1 >/dev/null | tail -1
  else
    echo "-"
  fi
}

# User-space instructions of the command and the programs it starts.
instructions() {
  have valgrind || { echo "-"; return; }
  rm -f OUT cg.*
  valgrind --tool=callgrind --trace-children=yes --callgrind-out-file="$work/cg.%p" \
    sh -c "$1" >/dev/null 2>&1 || true
  local total=0 n
  for f in cg.*; do
    n=$(grep -m1 '^summary:' "$f" | awk '{print $2}')
    total=$((total + ${n:-0}))
  done
  rm -f cg.*
  echo "$total"
}

# System calls of the command's own programs (the shell that starts them left out).
syscalls() {
  have strace || { echo "-"; return; }
  rm -f OUT
  strace -f -c -o strace.out sh -c "exec sh -c '$(printf %s "$1" | sed "s/'/'\\\\''/g")'" >/dev/null 2>&1 || true
  awk '/^-+/{n++} n==2 && $NF=="total"{print $(NF-2)} ' strace.out | tail -1
}

printf "document: %d bytes, %d records of 255 bytes; awk is %s\n" "$size" "$records" \
  "$(readlink -f "$(command -v awk)")"
printf "%-8s %8s %8s %8s %8s %14s %10s %12s\n" tool seconds MB/s user sys instructions "peak KiB" "calls/record"
for t in $order; do
  read -r e u s _ <<<"$(timing "${run[$t]}")"
  m=$(peak "${run[$t]}")
  ins=$(instructions "${run[$t]}")
  calls=$(syscalls "${run[$t]}")
  mbs=$(awk -v b="$size" -v e="$e" 'BEGIN{ printf "%.0f", b / 1e6 / e }')
  per=$(awk -v c="${calls:-0}" -v r="$records" 'BEGIN{ printf "%.2f", c / r }')
  printf "%-8s %8s %8s %8s %8s %14s %10s %12s\n" "$t" "$e" "$mbs" "$u" "$s" "$ins" "$m" "$per"
done

# The copy's memory does not grow with the document: the same peak for a small one.
"$bench" make SMALL.DOC 1000000 2
for t in parno stripno; do
  small=$(peak "\"$bench\" $t \"$work\" SMALL.DOC OUT")
  big=$(peak "${run[$t]}")
  printf "%-8s peak KiB: %s for 1 MB, %s for %d bytes\n" "$t" "$small" "$big" "$size"
done
