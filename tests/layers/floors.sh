#!/usr/bin/env bash
# floors.sh ROOT: every include of the program's own code goes to the folder's own floor
# or one below it; two folders on one floor use neither the other; every folder of code
# stands on a floor; the session is taken in run/ and program/ alone. Prints each include that climbs and each folder left out, and exits 1
# when there is one.
set -uo pipefail
root=${1:?usage: floors.sh ROOT}

# The floors from the ground up; folders on one line share a floor.
floors=(
    "base"
    "platform"
    "platform/posix platform/sim"
    "platform/terminal platform/web platform/windows"
    "console records"
    "copy"
    "screens"
    "run"
    "batch"
    "program"
    "parno stripno"
    "web"
)

declare -A floorof
for i in "${!floors[@]}"; do
    for folder in ${floors[$i]}; do floorof[$folder]=$i; done
done

# The folder that a path (file or include) belongs to: the longest folder of the floors
# that it lies in.
folderof() {
    local path=$1 best="" folder
    for folder in "${!floorof[@]}"; do
        if [[ $path == "$folder"/* && ${#folder} -gt ${#best} ]]; then best=$folder; fi
    done
    printf '%s' "$best"
}

status=0
cd "$root" || exit 2
while IFS= read -r dir; do
    dir=${dir#./}
    if [ -z "${floorof[$dir]+set}" ]; then
        echo "$dir: holds code but stands on no floor"
        status=1
    fi
done < <(find . \( -path ./tests -o -path ./bench -o -path './build*' -o -path ./.git \) -prune -o \
              -type f \( -name '*.cpp' -o -name '*.h' \) -printf '%h\n' | sort -u)
for folder in "${!floorof[@]}"; do
    [ -d "$folder" ] || continue
    for file in "$folder"/*.cpp "$folder"/*.h; do
        [ -f "$file" ] || continue
        from=$(folderof "$file")
        while IFS= read -r line; do
            number=${line%%:*}
            target=$(sed -E 's/^[^"]*"([^"]+)".*/\1/' <<<"${line#*:}")
            to=$(folderof "$target")
            [ -n "$to" ] && [ "$to" != "$from" ] || continue
            if (( floorof[$to] > floorof[$from] )); then
                echo "$file:$number: includes $target, a floor above ($to over $from)"
                status=1
            elif (( floorof[$to] == floorof[$from] )); then
                echo "$file:$number: includes $target, beside it on its floor ($to next to $from)"
                status=1
            fi
        done < <(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file")
    done
done

# The session, the whole of one interactive run, is taken only by the run and the program:
# below them each road takes what it works with.
while IFS= read -r hit; do
    echo "$hit: takes the session below run/ and program/"
    status=1
done < <(for folder in "${!floorof[@]}"; do
             [[ $folder == run || $folder == program ]] && continue
             [ -d "$folder" ] && grep -nE '\bsession *&' "$folder"/*.cpp "$folder"/*.h 2>/dev/null | cut -d: -f1,2
         done)
exit $status
