#!/usr/bin/env bash
# Installs what is missing, builds Lumivor in Release and starts it. Without arguments it opens
# the demo show: a 16-channel controller project and the scene of a house with its lamp strings.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/setup.sh" "$root/build/release" Release
if [ $# -eq 0 ]; then
    set -- "$root/examples/controller16/demo.prj" "$root/examples/house.scn"
fi
exec "$root/build/release/bin/lumivor" "$@"
