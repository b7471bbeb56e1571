#!/usr/bin/env bash
# Regenerates the demo show in examples/ with the program's own file code.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" "$root/build/release" Release >/dev/null
QT_QPA_PLATFORM=offscreen "$root/build/release/tools/make_examples" "$root/examples"
echo "examples written to $root/examples"
