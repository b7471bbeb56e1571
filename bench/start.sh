#!/usr/bin/env bash
# Lumivor's start beside an empty Qt Widgets window on the same X display: the time from the start
# of the process to the map of its first top-level window, and its resident memory two seconds
# after that, for Lumivor with the demo show and its scene (as ./run.sh opens them) and for the
# empty window, interleaved run by run, with each side's median and the ratio. Beside them, the
# frame of the first view with nothing of Lumivor's own in it (its menus, child window titles and
# second window, built with Qt and the program's start style) shows how much of the ratio any Qt
# program showing as much pays.
# Usage: bench/start.sh [RUNS]   (default 11; under xvfb-run with openbox when there is no display)
set -euo pipefail
runs=${1:-11}
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/bench"

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s '-screen 0 1600x1000x24' "$0" "$@"
fi
echo "building lumivor, empty_window, first_view_frame and map_waiter ..." >&2
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMIVOR_BENCH=ON >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target lumivor lumivor_sound empty_window first_view_frame \
    map_waiter >/dev/null

scratch=$(mktemp -d)
wm=""
if command -v openbox >/dev/null; then
    openbox >/dev/null 2>&1 &
    wm=$!
    sleep 1
fi
trap '[ -n "$wm" ] && kill "$wm" 2>/dev/null; rm -rf "$scratch"' EXIT

# Each start gets settings, caches and recovery folders of its own, as on a first start.
measure() {
    local home
    home=$(mktemp -d -p "$scratch")
    XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache" XDG_DATA_HOME="$home/data" \
        XDG_STATE_HOME="$home/state" LUMIVOR_DMX_LOOPBACK_ONLY=1 \
        "$build/bin/map_waiter" 2000 "$@" 2>>"$scratch/programs.log"
}
empty=("$build/bin/empty_window")
frame=("$build/bin/first_view_frame")
lumivor=("$build/bin/lumivor" "$root/examples/controller16/demo.prj" "$root/examples/house.scn")

# One start of each first, unmeasured: the disk cache then holds both programs and their libraries.
measure "${empty[@]}" >/dev/null
measure "${frame[@]}" >/dev/null
measure "${lumivor[@]}" >/dev/null
for ((i = 1; i <= runs; i++)); do
    measure "${empty[@]}" >>"$scratch/empty"
    measure "${frame[@]}" >>"$scratch/frame"
    measure "${lumivor[@]}" >>"$scratch/lumivor"
    echo "run $i of $runs" >&2
done

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
emptyMap=$(cut -d' ' -f1 "$scratch/empty" | median)
emptyKb=$(cut -d' ' -f2 "$scratch/empty" | median)
frameMap=$(cut -d' ' -f1 "$scratch/frame" | median)
frameKb=$(cut -d' ' -f2 "$scratch/frame" | median)
ourMap=$(cut -d' ' -f1 "$scratch/lumivor" | median)
ourKb=$(cut -d' ' -f2 "$scratch/lumivor" | median)
awk -v runs="$runs" -v em="$emptyMap" -v ek="$emptyKb" -v fm="$frameMap" -v fk="$frameKb" \
    -v om="$ourMap" -v ok="$ourKb" 'BEGIN {
    printf "Start and memory, medians of %d interleaved runs\n\n", runs
    printf "%-20s  %10s  %8s  %24s  %8s\n", "", "map (ms)", "ratio", "resident 2 s after (MB)", "ratio"
    printf "%-20s  %10.1f  %8s  %24.1f  %8s\n", "empty window", em, "", ek / 1024, ""
    printf "%-20s  %10.1f  %7.2fx  %24.1f  %7.2fx\n", "first view frame", fm, fm / em, fk / 1024, fk / ek
    printf "%-20s  %10.1f  %7.2fx  %24.1f  %7.2fx\n", "Lumivor", om, om / em, ok / 1024, ok / ek
    printf "\ntargets: map within 1.3x (aim 1.1x), memory within 1.3x (aim 1.15x) of the empty window\n"
}'
