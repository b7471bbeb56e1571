#!/usr/bin/env bash
# A soak run, not part of CI: plays the demo show endlessly on the light controller at 50 ms for
# MINUTES on a pseudo-terminal, reads the line on the other side with its own clock, and prints
# the figures of both sides (frames sent and received, drift, p99 and worst lateness as the
# reader sees them, the program's memory a minute in and at the end).
# Usage: bench/soak.sh MINUTES
set -euo pipefail
minutes=${1:?usage: bench/soak.sh MINUTES}
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/bench"
echo "building lumivor and soak_reader ..." >&2
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMIVOR_BENCH=ON >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target lumivor soak_reader >/dev/null
echo "playing the demo show for $minutes minutes ..." >&2
"$build/bin/soak_reader" "$minutes" "$build/bin/lumivor" "$root/examples/controller16/demo.prj"
