#!/usr/bin/env bash
# The whole programs against what a user would pick instead. Builds the programs, writes
# WORDSTAR documents of about 1, 4 and 7 MB, drives parno and stripno through whole runs in
# a pseudo-terminal (each copy checked against the in-process transform before a run counts)
# and times, on the same documents, sed, awk and perl programs that make the same edit and
# the floors dd bs=255 and cat. The same documents copied from the shell (parno-sh,
# stripno-sh: the programs given the document as an argument), against awk doing the
# numbering edit too (awknum). Then 1,000 documents of 4 to 40 KB: one parno call over all
# of them against a shell loop of sed calls, one sed over their concatenation and cp of
# the same files, and the peak memory of calls over 1, 1,000 and 10,000 documents. Then
# the floors, as interleaved pairs on the largest document: batch parno and stripno
# against a plain one-pass copy written for speed alone (floorcopy), and the interactive
# parno against dd ibs=64k obs=255 writing the same bytes and against its own disk calls
# made with no other work (recordwrites), and those calls against dd. Prints the tables.
#
#   bench/run.sh [build directory]   (default: build; RUNS=7 timed runs of each tool,
#                                     SIZES="1000000 4000000 7000000" the documents,
#                                     MANY=1000 the documents of the many-documents rows)
#
# Needs valgrind, strace, GNU time (Debian package "time") and libvterm.
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$source_dir/build}" && pwd)
runs=${RUNS:-7}
read -r -a sizes <<<"${SIZES:-1000000 4000000 7000000}"
many=${MANY:-1000}

for tool in valgrind strace /usr/bin/time; do
    command -v "$tool" >/dev/null || { echo "bench/run.sh: $tool is needed" >&2; exit 1; }
done

cmake -S "$source_dir" -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target parno stripno ptydrive benchdoc floorcopy recordwrites >/dev/null
parno=$build/parno
stripno=$build/stripno
drive=$build/bench/ptydrive
benchdoc=$build/bench/benchdoc
floorcopy=$build/bench/floorcopy
recordwrites=$build/bench/recordwrites

work=$(mktemp -d "${TMPDIR:-/tmp}/parnobench.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/docs" "$work/ref" "$work/out" "$work/log"
results=$work/results.tsv  # tool doc measure value
: >"$results"

note() { printf '%s\t%s\t%s\t%s\n' "$1" "$2" "$3" "$4" >>"$results"; }
source "$source_dir/bench/common.sh"

# --- the documents and the copies they must give -----------------------------------------
docs=()
for size in "${sizes[@]}"; do
    name=BIG$((size / 1000000)).DOC
    benchdocument "$work/docs/$name" "$size" "$work/ref/$name"
    docs+=("$name")
done

# --- the programs in a pseudo-terminal -------------------------------------------------------
# drives program doc figures [wrapper ...]: one whole run, the copy checked.
driveprogram() {
    local program=$1 doc=$2 figures=$3
    shift 3
    local binary=$parno
    [ "$program" = stripno ] && binary=$stripno
    driveinteractive "$work/docs" "$program" "$doc" "$work/ref/$doc.$program" "$figures" "$@" "$binary"
}

# --- the programs from the shell ------------------------------------------------------------
# runbatch tool doc figures [wrapper ...]: the program given the document as its argument,
# the copy beside it under the same name as the interactive run gives it; the report line
# is its standard output.
runbatch() {
    local tool=$1 doc=$2 figures=$3
    shift 3
    local program=${tool%-sh} copy=${doc%.DOC}.PNX binary
    binary=$parno
    [ "$program" = stripno ] && binary=$stripno
    rm -f "$work/docs/$copy"
    : >"$figures"
    "$drive" -p -C "$work/docs" -i /dev/null -O "$work/out/$tool.report" -o "$figures" -- "$@" "$binary" "$doc"
    checkcopy "$work/docs/$copy" "$work/ref/$doc.$program" "$tool $doc"
}

# --- the peers ---------------------------------------------------------------------------
peers=(dd dd64k cat sed awk awknum perl floor floorstrip)
# runs peer doc figures [wrapper ...]: standard input the document, standard output the copy.
runpeer() {
    local peer=$1 doc=$2 figures=$3
    shift 3
    local cmd
    case $peer in
    dd) cmd=(dd bs=255 status=none) ;;
    dd64k) cmd=(dd ibs=64k obs=255 status=none) ;;
    # the one-pass floors of the batch copies: the same bytes as parno and stripno up to
    # the end mark
    floor) cmd=("$floorcopy" number - -) ;;
    floorstrip) cmd=("$floorcopy" strip - -) ;;
    # the interactive run's disk calls for parno's copy, and no other work
    recordwrites) cmd=("$recordwrites" "$work/ref/$doc.parno" -) ;;
    cat) cmd=(cat) ;;
    sed) cmd=(sed -E 's/^(     )[0-9]+[.]../\1/') ;;
    awk) cmd=(awk '{sub(/^     [0-9]+\.../,"     ")}1') ;;
    # parno's edit: each line of five blanks and text gets the next number, an old one gone
    awknum) cmd=(awk '/^     [^ \r\n]/ { sub(/^     ([0-9]+[.\256]..)?/, ""); $0 = "     " (++n) ".  " $0 } 1') ;;
    perl) cmd=(perl -pe 's/^(     )[0-9]+\.../$1/') ;;
    esac
    : >"$figures"
    LC_ALL=C "$drive" -p -i "$work/docs/$doc" -O "$work/out/$peer.out" -o "$figures" -- "$@" "${cmd[@]}"
    case $peer in
    dd | dd64k | cat) cmp -s "$work/docs/$doc" "$work/out/$peer.out" ||
        { echo "bench/run.sh: $peer $doc: the copy differs" >&2; exit 1; } ;;
    floor) uptoend "$work/out/$peer.out" "$work/ref/$doc.parno" "$peer $doc" ;;
    floorstrip) uptoend "$work/out/$peer.out" "$work/ref/$doc.stripno" "$peer $doc" ;;
    recordwrites) checkcopy "$work/out/$peer.out" "$work/ref/$doc.parno" "$peer $doc" ;;
    esac
}

# System calls that name the document or the copy (their opening and every call on their
# descriptors), from strace -f output; the peers have them as descriptors 0 and 1.
countcalls() {
    awk -v doc="$2" -v copy="$3" -v redirected="$4" '
        BEGIN { if (redirected) { role[0] = "doc"; role[1] = "copy" } }
        {
            line = $0
            sub(/^[0-9]+ +/, "", line)
            if (match(line, /^open(at)?\(.*"[^"]*"/)) {
                ret = line; sub(/.*= /, "", ret)
                r = ""
                if (index(line, "\"" doc "\"")) r = "doc"
                if (index(line, "\"" copy "\"")) r = "copy"
                if (index(line, "\"." copy ".")) r = "copy"  # made under a temporary name
                if (line ~ /"\.copy-[0-9a-f]+-[0-9a-f]+"/) r = "copy"  # written beside its name
                if (r != "" && ret + 0 >= 0 && ret !~ /^-/) { role[ret + 0] = r; n[r]++ }
                next
            }
            if (match(line, /^[a-z_0-9]+\([0-9]+[,)]/)) {
                fd = line; sub(/^[a-z_0-9]+\(/, "", fd); sub(/[,)].*/, "", fd)
                if ((fd + 0) in role) {
                    n[role[fd + 0]]++
                    if (line ~ /^close\(/) delete role[fd + 0]
                }
                # copy_file_range and sendfile name the copy as their second descriptor
                if (line ~ /^(copy_file_range|sendfile)\(/) n["copy"]++
            }
        }
        END { printf "%d %d\n", n["doc"], n["copy"] }' "$1"
}

# A floor's copy, which ends with the end mark, is the reference up to there.
uptoend() {
    local n
    n=$(stat -c %s "$1")
    cmp -s -n "$n" "$1" "$2" && [ "$(tail -c 1 "$1" | od -An -tu1 | tr -d ' ')" = 26 ] ||
        { echo "bench/run.sh: $3: the copy differs from the reference" >&2; exit 1; }
}

records() { echo $((($(stat -c %s "$work/docs/$1") + 254) / 255)); }

# --- measuring ---------------------------------------------------------------------------
measure() {
    local kind=$1 tool=$2 doc=$3
    local f=$work/log/$tool.$doc
    local run=driveprogram redirected=0
    [ "$kind" = peer ] && { run=runpeer; redirected=1; }
    [ "$kind" = batch ] && run=runbatch

    # user-space instructions: callgrind follows the program through the whole run
    $run "$tool" "$doc" "$f.cg" valgrind --tool=callgrind --log-file="$f.cglog" \
        --callgrind-out-file=/dev/null
    note "$tool" "$doc" instructions "$(sed -n 's/.*Collected : //p' "$f.cglog" | tail -1)"

    # CPU (user + system of the program alone), bytes to the terminal, time to the title
    local i
    : >"$f.cpu"
    : >"$f.title"
    : >"$f.bytes"
    for ((i = 0; i < runs; i++)); do
        $run "$tool" "$doc" "$f.run"
        cpums "$f.run" >>"$f.cpu"
        figure "$f.run" title_ms >>"$f.title"
        figure "$f.run" bytes >>"$f.bytes"
    done
    note "$tool" "$doc" cpu_ms "$(median <"$f.cpu")"
    if [ "$kind" = program ]; then
        note "$tool" "$doc" title_ms "$(median <"$f.title")"
        note "$tool" "$doc" terminal_bytes "$(median <"$f.bytes")"
    fi

    # peak memory
    $run "$tool" "$doc" "$f.mem" /usr/bin/time -v -o "$f.time"
    note "$tool" "$doc" maxrss_kb "$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$f.time")"

    # system calls on the document and on the copy, per record of the document
    $run "$tool" "$doc" "$f.st" strace -f -o "$f.strace"
    local copyname=${doc%.DOC}.PNX
    read -r docn copyn < <(countcalls "$f.strace" "$doc" "$copyname" "$redirected")
    local recs
    recs=$(records "$doc")
    note "$tool" "$doc" calls_doc "$(awk -v n="$docn" -v r="$recs" 'BEGIN {printf "%.3f", n / r}')"
    note "$tool" "$doc" calls_copy "$(awk -v n="$copyn" -v r="$recs" 'BEGIN {printf "%.3f", n / r}')"
}

for doc in "${docs[@]}"; do
    for program in parno stripno; do
        echo "measuring $program $doc" >&2
        measure program "$program" "$doc"
    done
    for program in parno-sh stripno-sh; do
        echo "measuring $program $doc" >&2
        measure batch "$program" "$doc"
    done
    for peer in "${peers[@]}"; do
        echo "measuring $peer $doc" >&2
        measure peer "$peer" "$doc"
    done
done

# --- the table ---------------------------------------------------------------------------
awk -F'\t' -v peerlist="${peers[*]}" '
    { v[$1 SUBSEP $2 SUBSEP $3] = $4; if (!($2 in seen)) { seen[$2] = 1; doc[++nd] = $2 }
      if (!($1 in known)) { known[$1] = 1; tool[++nt] = $1 } }
    function num(x) { return x == "" ? "-" : x }
    function ratio(a, b) { return (b + 0 > 0 && a != "") ? sprintf("%.2f", a / b) : "-" }
    END {
        np = split(peerlist, peer, " ")
        printf "%-8s %-9s %13s %9s %9s %9s %9s %10s %10s\n", "tool", "document", "instructions",
               "cpu ms", "maxrss KB", "calls/rec", "calls/rec", "terminal", "title ms"
        printf "%-8s %-9s %13s %9s %9s %9s %9s %10s %10s\n", "", "", "", "", "",
               "document", "copy", "bytes", ""
        for (d = 1; d <= nd; d++) {
            for (t = 1; t <= nt; t++) {
                k = tool[t] SUBSEP doc[d]
                printf "%-8s %-9s %13s %9s %9s %9s %9s %10s %10s\n", tool[t], doc[d],
                       num(v[k, "instructions"]), num(v[k, "cpu_ms"]), num(v[k, "maxrss_kb"]),
                       num(v[k, "calls_doc"]), num(v[k, "calls_copy"]),
                       num(v[k, "terminal_bytes"]), num(v[k, "title_ms"])
            }
            print ""
        }
        print "ratios of the programs to each peer: instructions / cpu"
        printf "%-8s %-9s", "tool", "document"
        for (p = 1; p <= np; p++) printf " %15s", peer[p]
        print ""
        for (d = 1; d <= nd; d++)
            for (t = 1; t <= 4; t++) {
                k = tool[t] SUBSEP doc[d]
                printf "%-8s %-9s", tool[t], doc[d]
                for (p = 1; p <= np; p++) {
                    q = peer[p] SUBSEP doc[d]
                    printf " %15s", ratio(v[k, "instructions"], v[q, "instructions"]) " / " \
                                   ratio(v[k, "cpu_ms"], v[q, "cpu_ms"])
                }
                print ""
            }
    }' "$results"

# --- many documents ------------------------------------------------------------------------
# One parno call over MANY documents of 4 to 40 KB against a shell loop of one sed call for
# each and against one sed over their concatenation: wall milliseconds, median of RUNS, with
# the copies made anew (those of the run before removed first, untimed) and made over the
# copies of the run before (which the file system then frees); and the peak memory of the
# parno call beside that of a call over one of the documents.
echo "measuring $many documents" >&2
mkdir -p "$work/many"
for ((i = 0; i < many; i++)); do
    "$benchdoc" document "$work/many/D$i.DOC" $((4000 + (i * 7919) % 36000)) $((i + 1))
done
(cd "$work/many" && cat D*.DOC >"$work/ALL.CAT")
sedit=(sed -E 's/^(     )[0-9]+[.]../\1/')
manyparno() { (cd "$work/many" && "$parno" D*.DOC >/dev/null); }
manyloop() { (cd "$work/many" && for f in D*.DOC; do LC_ALL=C "${sedit[@]}" "$f" >"${f%.DOC}.SED"; done); }
manyone() { LC_ALL=C "${sedit[@]}" "$work/ALL.CAT" >"$work/ALL.SED"; }
mkdir -p "$work/cp"
manycp() { (cd "$work/many" && cp D*.DOC "$work/cp/"); }
nocopies() { rm -f "$work"/many/*.PNX "$work"/many/*.SED "$work/ALL.SED" "$work"/cp/*; sync; }
# Over earlier copies that are on the disk, as those of an earlier day would be: their data is
# written out first, untimed, so that a run does not depend on how much the one before left.
keepcopies() { sync; }
timed() {  # timed name function before: the median wall milliseconds of RUNS runs
    local name=$1 fn=$2 before=$3 i t0 t1
    : >"$work/log/$name.wall"
    for ((i = 0; i < runs; i++)); do
        "$before"
        t0=$(date +%s%N)
        "$fn"
        t1=$(date +%s%N)
        echo $(((t1 - t0) / 1000000)) >>"$work/log/$name.wall"
    done
    median <"$work/log/$name.wall"
}
declare -A wall
for how in nocopies keepcopies; do
    wall[parno.$how]=$(timed parno manyparno $how)
    wall[loop.$how]=$(timed loop manyloop $how)
    wall[one.$how]=$(timed one manyone $how)
    wall[cp.$how]=$(timed cp manycp $how)
done
# The copies of the one call are those of the interactive run.
for ((i = 0; i < many; i += 97)); do
    "$benchdoc" parno "$work/many/D$i.DOC" "$work/ref/D$i.parno"
    checkcopy "$work/many/D$i.PNX" "$work/ref/D$i.parno" "parno D$i.DOC"
done
# Peak memory of parno over one document, over the MANY and over 10,000 (the MANY again
# under further names, as links: a call's memory is its names' and its buffers', not its
# documents'), with the copies made anew and over those of the call before; the median of
# three calls, as where the loader puts the libraries moves the figure by some 100 KB.
mkdir -p "$work/more"
(cd "$work/many" && perl -e 'for (0 .. 9999) { link("D" . ($_ % $ARGV[0]) . ".DOC", "../more/E$_.DOC") or die "$!\n" }' "$many")
peakrss() {  # peakrss folder how names...: the median peak KB of three calls
    local folder=$1 how=$2 i
    shift 2
    : >"$work/log/peak.rss"
    for ((i = 0; i < 3; i++)); do
        [ "$how" = new ] && rm -f "$folder"/*.PNX
        (cd "$folder" && /usr/bin/time -f %M -a -o "$work/log/peak.rss" "$parno" "$@" >/dev/null)
    done
    median <"$work/log/peak.rss"
}
declare -A peak
for how in new over; do
    peak[1.$how]=$(peakrss "$work/many" $how D1.DOC)
    peak[$many.$how]=$(cd "$work/many" && peakrss "$work/many" $how D*.DOC)
    peak[10000.$how]=$(cd "$work/more" && peakrss "$work/more" $how E*.DOC)
done
rm -rf "$work/more"
# Instructions and system calls a document of the one call, over earlier copies.
(cd "$work/many" && valgrind --tool=callgrind --log-file="$work/log/many.cglog" \
    --callgrind-out-file=/dev/null "$parno" D*.DOC >/dev/null)
manyinstr=$(sed -n 's/.*Collected : //p' "$work/log/many.cglog" | tail -1)
(cd "$work/many" && strace -f -c -o "$work/log/many.strace" "$parno" D*.DOC >/dev/null)
manycalls=$(awk '$NF == "total" {print $4}' "$work/log/many.strace")
echo
echo "$many documents of 4 to 40 KB ($(stat -c %s "$work/ALL.CAT") bytes): wall ms, median of $runs"
printf '%-34s %12s %16s\n' "" "new copies" "over old copies"
printf '%-34s %12s %16s\n' "one parno call over all" "${wall[parno.nocopies]}" "${wall[parno.keepcopies]}" \
    "a shell loop of sed calls" "${wall[loop.nocopies]}" "${wall[loop.keepcopies]}" \
    "one sed over their concatenation" "${wall[one.nocopies]}" "${wall[one.keepcopies]}" \
    "cp of the same files" "${wall[cp.nocopies]}" "${wall[cp.keepcopies]}"
for how in nocopies keepcopies; do
    awk -v p="${wall[parno.$how]}" -v l="${wall[loop.$how]}" -v o="${wall[one.$how]}" \
        -v c="${wall[cp.$how]}" -v how="$how" 'BEGIN {
        printf "%-16s the sed loop / parno: %5.1f (at least 10)   parno / one sed: %5.2f (at most 2)   parno / cp: %5.2f\n",
               (how == "nocopies" ? "new copies" : "over old copies"), (p > 0 ? l / p : 0), (o > 0 ? p / o : 0),
               (c > 0 ? p / c : 0) }'
done
awk -v i="$manyinstr" -v c="$manycalls" -v n="$many" 'BEGIN {
    printf "a document of the one call: %.0f instructions, %.1f system calls\n", i / n, c / n }'
printf 'peak memory of parno, KB (at most 2,500): %-11s %8s %8s %8s\n' "documents" 1 "$many" 10000
for how in new over; do
    printf '%-42s %-11s %8s %8s %8s\n' "" "$([ $how = new ] && echo new || echo over old)" \
        "${peak[1.$how]}" "${peak[$many.$how]}" "${peak[10000.$how]}"
done

# --- the floors, as interleaved pairs ---------------------------------------------------------
# CPU (user + system) of a program and its floor run one after the other RUNS times on the
# largest document: the median of each and the median of the pairs' ratios.
last=${docs[${#docs[@]} - 1]}
cpuof() { awk -F= '/^user_us=/ {u = $2} /^system_us=/ {s = $2} END {print (u + s) / 1000}' "$1"; }
pairs() {  # pairs name run tool floor-peer
    local name=$1 run=$2 tool=$3 floor=$4 i a b
    : >"$work/log/$name.pairs"
    for ((i = 0; i < runs; i++)); do
        $run "$tool" "$last" "$work/log/$name.a"
        runpeer "$floor" "$last" "$work/log/$name.b"
        a=$(cpuof "$work/log/$name.a")
        b=$(cpuof "$work/log/$name.b")
        echo "$a $b" >>"$work/log/$name.pairs"
    done
    local ma mb mr
    ma=$(awk '{print $1}' "$work/log/$name.pairs" | median)
    mb=$(awk '{print $2}' "$work/log/$name.pairs" | median)
    mr=$(awk '{print ($2 > 0 ? $1 / $2 : 0)}' "$work/log/$name.pairs" | median)
    printf '%-11s %-11s %9s %9s %7.2f\n' "$tool" "$floor" "$ma" "$mb" "$mr"
}
echo
echo "the floors on $last: cpu ms, median of $runs interleaved pairs (instructions in the tables above)"
printf '%-11s %-11s %9s %9s %7s\n' program floor program floor ratio
echo "measuring the floors" >&2
pairs parno runbatch parno-sh floor
pairs stripno runbatch stripno-sh floorstrip
pairs interactive driveprogram parno dd64k
pairs interactivecalls driveprogram parno recordwrites
pairs callsalone runpeer recordwrites dd64k
