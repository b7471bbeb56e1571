#!/usr/bin/env bash
# Builds Lumivor's benchmark programs in Release (build/bench), runs every benchmark of each and
# prints one table: what was measured, the figure on this machine and the target it is held to
# (bench/targets.tsv).
# Usage: bench/run.sh [PROGRAM...]   (default: every program of bench/*/CMakeLists.txt)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/bench"

programs=("$@")
if [ ${#programs[@]} -eq 0 ]; then
    programs=($(sed -n 's/^ *lumivor_add_bench(\([a-z_]*\).*/\1/p' "$root"/bench/*/CMakeLists.txt))
fi
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT

# The packages come from the usual set-up when the benchmark library is missing.
dpkg-query -W -f='${Status}' libbenchmark-dev 2>/dev/null | grep -q 'install ok installed' ||
    "$root/scripts/setup.sh" "$build" Release -DLUMIVOR_BENCH=ON >/dev/null
# aubiotrack is the yardstick of the beats' rows, timed with GNU time.
source "$root/scripts/packages.sh"
ensure_packages aubio-tools time
echo "building ${programs[*]} ..." >&2
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMIVOR_BENCH=ON >/dev/null
if ! cmake --build "$build" --parallel "$(nproc)" --target "${programs[@]}" >"$results/build.log"; then
    tail -n 40 "$results/build.log" >&2
    exit 1
fi
for p in "${programs[@]}"; do
    echo "running $p ..." >&2
    QT_QPA_PLATFORM=offscreen "$build/bin/$p" --benchmark_out="$results/$p.json" \
        --benchmark_out_format=json >/dev/null 2>"$results/$p.log" || {
        cat "$results/$p.log" >&2
        exit 1
    }
done

# The JSON of Google Benchmark puts one "key": value pair on a line, which is all this reads.
awk -F '\t' '
function globToRegex(g,    r) {
    r = g
    gsub(/[][\\.^$+?(){}|]/, "\\\\&", r)
    gsub(/\*/, ".*", r)
    return "^" r "$"
}
function number(v) { return sprintf("%.3g", v + 0) }
function toMs(v, unit) {
    if (unit == "ns") return v / 1e6
    if (unit == "us") return v / 1e3
    if (unit == "s") return v * 1e3
    return v
}
# The library adds what a run was asked for to a benchmark'"'"'s name (/iterations:3, /real_time);
# the targets are written for the benchmark itself, so those parts are left out of the match and
# of the table alike.
function plainName(n) {
    gsub(/\/(iterations|repeats|threads):[0-9]+/, "", n)
    gsub(/\/(real_time|manual_time|process_time)/, "", n)
    return n
}
function finish(    i, key, fig, tgt, shown, plain) {
    fig = "{time} ms"; tgt = "no target"
    plain = plainName(name)
    for (i = 1; i <= targets; i++) {
        if (plain ~ pattern[i]) { fig = figure[i]; tgt = target[i]; break }
    }
    val["time"] = toMs(val["real_time"], val["time_unit"])
    if (val["error_occurred"] == "true") {
        shown = "error: " val["error_message"]
    } else {
        shown = ""
        while (match(fig, /\{[A-Za-z0-9_]+\}/)) {
            key = substr(fig, RSTART + 1, RLENGTH - 2)
            shown = shown substr(fig, 1, RSTART - 1) (key in val ? number(val[key]) : "?")
            fig = substr(fig, RSTART + RLENGTH)
        }
        shown = shown fig
    }
    what = plain
    sub(/^BM_/, "", what)
    rows++
    col1[rows] = what; col2[rows] = shown; col3[rows] = tgt
    if (length(what) > w1) w1 = length(what)
    if (length(shown) > w2) w2 = length(shown)
}
FNR == NR {
    if ($0 !~ /^#/ && NF >= 3) {
        targets++
        pattern[targets] = globToRegex($1); figure[targets] = $2; target[targets] = $3
    }
    next
}
FNR == 1 { inList = 0; inRun = 0 }
/"benchmarks": \[/ { inList = 1; next }
!inList {
    if (!host && $0 ~ /"host_name":/) { host = $0; gsub(/^[^:]*: "|",?$/, "", host) }
    if (!cpus && $0 ~ /"num_cpus":/) { cpus = $0; gsub(/[^0-9]/, "", cpus) }
    next
}
/^ *\{/ { inRun = 1; name = ""; split("", val); next }
/^ *\}/ { if (inRun) finish(); inRun = 0; next }
inRun {
    line = $0
    sub(/^ *"/, "", line)
    key = line; sub(/".*/, "", key)
    value = line; sub(/^[^"]*": */, "", value); sub(/,$/, "", value); gsub(/^"|"$/, "", value)
    if (key == "name") name = value
    val[key] = value
}
END {
    w1 = w1 < 4 ? 4 : w1; w2 = w2 < 6 ? 6 : w2
    fmt = "%-" w1 "s  %-" w2 "s  %s\n"
    printf "Lumivor benchmarks, Release build, on %s (%s CPUs)\n\n", host, cpus
    printf fmt, "what", "figure", "target"
    printf fmt, "----", "------", "------"
    for (r = 1; r <= rows; r++) printf fmt, col1[r], col2[r], col3[r]
}
' "$root/bench/targets.tsv" "$results"/*.json
