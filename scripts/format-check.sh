#!/usr/bin/env bash
# Fails when any tracked C++ file differs from the project's format (.clang-format at the root),
# or when a file or folder at the root is one the README does not name (a stray fuzzer's crash,
# a scratch file committed by mistake).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/packages.sh"
ensure_packages clang-format
cd "$root"
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
echo "format: every tracked C++ file is formatted"
stray=0
for name in $(git ls-files | cut -d/ -f1 | sort -u); do
    if [ "$name" != README.md ] && ! grep -qwF -- "$name" README.md; then
        echo "format: $name lies at the root, and the README does not name it"
        stray=1
    fi
done
exit "$stray"
