# What the benchmark scripts share, sourced by them once they have set build (the native
# build) and work (their scratch folder): the benchmark documents with the copies they must
# give, the programs' whole interactive runs in a pseudo-terminal with each copy checked, and
# the figures those runs leave.

# median: the median of the numbers on standard input, "nan" for none.
median() { sort -g | awk '{v[NR]=$1} END {if (NR == 0) print "nan"; else print v[int((NR + 1) / 2)]}'; }

# figure file name: the last value of name= in a figures file.
figure() { sed -n "s/^$2=//p" "$1" | tail -1; }

# cpums figures: the CPU time, user + system, of the program ptydrive ran, in milliseconds.
cpums() { awk -F= '/^user_us=/ {u = $2} /^system_us=/ {s = $2} END {print (u + s) / 1000}' "$1"; }

# benchdocument document size refs: a benchmark document of size bytes, and the copies
# parno and stripno must give as refs.parno and refs.stripno.
benchdocument() {
    "$build/bench/benchdoc" document "$1" "$2" "$2"
    "$build/bench/benchdoc" parno "$1" "$3.parno"
    "$build/bench/benchdoc" stripno "$1" "$3.stripno"
}

# checkcopy copy ref what: the copy is the reference, then at most the rest of its last
# 128-byte block as zero bytes.
checkcopy() {
    local copy=$1 ref=$2 what=$3
    local want have
    want=$(stat -c %s "$ref")
    have=$(stat -c %s "$copy")
    if [ "$have" -lt "$want" ] || [ $((have - want)) -ge 128 ] ||
        ! cmp -s -n "$want" "$copy" "$ref" ||
        [ "$(tail -c +$((want + 1)) "$copy" | tr -d '\0' | wc -c)" -ne 0 ]; then
        echo "bench/$(basename "$0"): $what: the copy differs from the reference" >&2
        exit 1
    fi
}

# driveinteractive folder program doc ref figures command...: one whole interactive run of
# parno or stripno (program), which command starts, copying folder/doc with the program's
# defaults under drive A; the figures ptydrive writes, the copy checked against ref.
driveinteractive() {
    local folder=$1 program=$2 doc=$3 ref=$4 figures=$5
    shift 5
    local copy=$folder/${doc%.DOC}.PNX script
    if [ "$program" = parno ]; then
        script=(-w PARNO -r x -w 'numbered?' -k "A:$doc\\r" -w 'paragraph number?' -k '1\r'
                -w "program's defaults" -k n -w 'numbering completed' -w 'return to system' -K x)
    else
        script=(-w STRIPNO -r x -w 'unnumbered?' -k "A:$doc\\r"
                -w "program's defaults" -k n -w 'unnumbering completed' -w 'return to system' -K x)
    fi
    rm -f "$copy"
    : >"$figures"
    "$build/bench/ptydrive" -C "$folder" -o "$figures" -T 900 "${script[@]}" -- "$@"
    checkcopy "$copy" "$ref" "$program $doc, $*"
}
