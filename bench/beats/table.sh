#!/usr/bin/env bash
# Prints how well Lumivor's beat marks and plain aubiotrack's fit the true beats of each song of
# the set that make-set.sh built: the F-measure, the tempo found, and the median distance of the
# matched marks from their beats; Lumivor's F-measure of the first beats of the bars; then the
# means, and the peak memory and time of both on the longest song.
# Usage: bench/beats/table.sh [SET_FOLDER] [LUMIVOR]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
set_dir=${1:-$root/build/beats-set}
lumivor=${2:-$root/build/release/bin/lumivor}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The marks Lumivor finds for a song, as `lumivor beats --find` gives them for a project whose
# music it is.
lumivor_marks() {
    printf ' 3 \n 0 \n 0 \n' >"$work/song.prj"
    printf '{"music": {"file": "%s", "offsetMs": 0}}' "$1" >"$work/song.lumivor"
    "$lumivor" beats "$work/song.prj" --find --csv >"$work/song.csv"
    tail -n +2 "$work/song.csv" | cut -d, -f1
}

# Lumivor's marks of the first beats of the bars, from the last song's CSV.
lumivor_bars() {
    tail -n +2 "$work/song.csv" | awk -F, '$3 == 1 {print $1}'
}

aubio_marks() {
    aubiotrack -i "$1" | awk '{printf "%.0f\n", $1 * 1000}'
}

printf '| song | true bpm | Lumivor F | aubiotrack F | Lumivor bpm | aubiotrack bpm | Lumivor median ms | aubiotrack median ms | Lumivor bars F |\n'
printf '|---|---|---|---|---|---|---|---|---|\n'
sum_l=0 sum_a=0 n=0 worst="" worst_gap=-9
longest="" longest_size=0
while IFS=$'\t' read -r name _; do
    case $name in '#'* | '') continue ;; esac
    wav=$set_dir/$name.wav
    read -r fl tl ml truth < <(/usr/bin/python3 "$here/score.py" "$set_dir/$name.beats" $(lumivor_marks "$wav"))
    awk '$2 == 1' "$set_dir/$name.beats" >"$work/bars.beats"
    read -r fb _ < <(/usr/bin/python3 "$here/score.py" "$work/bars.beats" $(lumivor_bars))
    read -r fa ta ma _ < <(/usr/bin/python3 "$here/score.py" "$set_dir/$name.beats" $(aubio_marks "$wav"))
    printf '| %s | %s | %s | %s | %s | %s | %s | %s | %s |\n' "$name" "$truth" "$fl" "$fa" "$tl" "$ta" "$ml" "$ma" "$fb"
    sum_l=$(awk -v a="$sum_l" -v b="$fl" 'BEGIN{print a + b}')
    sum_a=$(awk -v a="$sum_a" -v b="$fa" 'BEGIN{print a + b}')
    gap=$(awk -v a="$fa" -v b="$fl" 'BEGIN{print a - b}')
    if awk -v g="$gap" -v w="$worst_gap" 'BEGIN{exit !(g > w)}'; then worst=$name worst_gap=$gap; fi
    n=$((n + 1))
    size=$(stat -c %s "$wav")
    if [ "$size" -gt "$longest_size" ]; then longest=$wav longest_size=$size; fi
done <"$here/songs.tsv"
awk -v l="$sum_l" -v a="$sum_a" -v n="$n" 'BEGIN{printf "| mean of %d songs | | %.3f | %.3f | | | | | |\n", n, l / n, a / n}'
printf '\nThe song where Lumivor is furthest below aubiotrack: %s (%.3f below)\n' "$worst" "$worst_gap"

measure() {
    /usr/bin/time -f '%M %e %U' "$@" 2>&1 >/dev/null | tail -n 1
}
lumivor_marks "$longest" >/dev/null
read -r kb_l s_l u_l < <(measure "$lumivor" beats "$work/song.prj" --find)
read -r kb_a s_a u_a < <(measure aubiotrack -i "$longest")
printf 'Peak memory and time on the longest song (%s): Lumivor %d MB, %s s (%s s of work); aubiotrack %d MB, %s s\n' \
    "$(basename "$longest")" $((kb_l / 1024)) "$s_l" "$u_l" $((kb_a / 1024)) "$s_a"
