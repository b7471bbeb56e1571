#!/usr/bin/env bash
# Builds Lumivor in Release and makes the Debian package build/package/lumivor_VERSION_ARCH.deb
# from its install tree.
# Usage: scripts/package.sh                     set up, build build/release, package it
#        scripts/package.sh --built BUILD OUT   package a tree already built into OUT
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
if [ "${1:-}" = "--built" ]; then
    build=$2
    out=$3
else
    build=$root/build/release
    out=$root/build/package
    "$root/scripts/setup.sh" "$build" Release
fi
mkdir -p "$out"
# fakeroot: the package's files belong to root whoever builds it.
(cd "$build" && fakeroot cpack -G DEB -B "$out" >/dev/null)
rm -rf "$out/_CPack_Packages"
ls "$out"/*.deb
