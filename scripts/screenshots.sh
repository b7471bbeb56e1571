#!/usr/bin/env bash
# Retakes the README's screenshots from the demo show in a virtual X display.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" "$root/build/release" Release >/dev/null
source "$root/scripts/packages.sh"
ensure_packages xvfb xauth
xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$root/build/release/bin/make_screenshots" "$root/examples" "$root/docs/screenshots"
echo "screenshots written to $root/docs/screenshots"
