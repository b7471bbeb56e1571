#!/usr/bin/env bash
# Installs what is missing, builds Lumivor in Release and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
"$root/scripts/setup.sh" "$root/build/release" Release
exec "$root/build/release/bin/lumivor" "$@"
