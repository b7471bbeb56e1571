#!/usr/bin/env bash
# Regenerates the demo show in examples/ with the program's own code: the generator draws the
# effects no pattern makes and leaves the others dark, `lumivor pattern` writes those, and the
# generator then builds the projects and their music from the effect files and adds the scene.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/release
"$root/scripts/setup.sh" "$build" Release >/dev/null
examples=$root/examples
lumivor() { "$build/bin/lumivor" "$@"; }

QT_QPA_PLATFORM=offscreen "$build/tools/make_examples" --effects "$examples"
for folder in controller16 lpt8; do
    dir=$examples/$folder
    # One lamp out to the last and back.
    lumivor pattern "$dir/running-light.eff" chase --return
    # Every lamp flashes for 12 frames, then the odd and even strings by turns for 12, five times.
    for first in 1 25 49 73 97; do
        lumivor pattern "$dir/strobe.eff" strobe --frames "$first-$((first + 11))"
        lumivor pattern "$dir/strobe.eff" strobe --alternate --frames "$((first + 12))-$((first + 23))"
    done
done
QT_QPA_PLATFORM=offscreen "$build/tools/make_examples" --show "$examples"
echo "examples written to $examples"
