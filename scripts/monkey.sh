#!/usr/bin/env bash
# Runs the window monkey for MINUTES minutes, one minute per seed, starting from SEED (a new
# seed from the clock when none is given). Stops at the first failure and names the seed that
# replays it: build/release/bin/ui_monkey --seconds 60 --seed SEED
# Usage: scripts/monkey.sh MINUTES [SEED]
set -euo pipefail
if [ $# -lt 1 ]; then
    echo "usage: $0 MINUTES [SEED]" >&2
    exit 2
fi
minutes=$1
seed=${2:-$(date +%s)}
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/release"
if [ ! -x "$build/bin/ui_monkey" ]; then
    "$root/scripts/setup.sh" "$build" Release -DLUMIVOR_TESTS=ON
fi
export QT_QPA_PLATFORM=offscreen
for ((i = 0; i < minutes; i++)); do
    if ! "$build/bin/ui_monkey" --seconds 60 --seed "$seed"; then
        echo "monkey failed with seed $seed" >&2
        exit 1
    fi
    seed=$((seed + 1))
done
