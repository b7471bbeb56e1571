#!/usr/bin/env bash
# Fails when any tracked C++ file differs from the project's format (.clang-format at the root).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/packages.sh"
ensure_packages clang-format
cd "$root"
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
echo "format: every tracked C++ file is formatted"
