#!/usr/bin/env bash
# Installs what is missing, builds Lumivor with its tests and runs the whole suite. Extra
# arguments go to CMake (CI passes -DLUMIVOR_WERROR=ON).
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/setup.sh" "$root/build/release" Release -DLUMIVOR_TESTS=ON "$@"
cd "$root/build/release"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)"
