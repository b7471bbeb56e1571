#!/usr/bin/env bash
# Checks that every file of installed_files.txt lies under the prefix given, as a regular file;
# a * in a line stands for the machine's own part of a path (its architecture).
set -euo pipefail
prefix=$1
status=0
while read -r f; do
    found=$(compgen -G "$prefix/$f" || true)
    [ -n "$found" ] && [ -f "${found%%$'\n'*}" ] || { echo "missing after install: $f"; status=1; }
done < <(grep -v '^#' "$(dirname "$0")/installed_files.txt")
exit $status
