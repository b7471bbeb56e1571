#!/usr/bin/env bash
# Builds Lumivor in Release and makes the Debian package build/package/lumivor_VERSION_ARCH.deb
# from its install tree.
# Usage: scripts/package.sh                     set up, build build/release, package it
#        scripts/package.sh --built BUILD OUT   package a tree already built into OUT
# The same tree always gives the same bytes: every time in the package is the last commit's (or
# SOURCE_DATE_EPOCH's, when set).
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
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct 2>/dev/null ||
                        stat -c %Y "$root/packaging/changelog")
fi
export SOURCE_DATE_EPOCH
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# CPack installs the tree, strips it and writes the control file with the libraries' packages
# (fakeroot: the package's files belong to root whoever builds it).
(cd "$build" && fakeroot cpack -G DEB -B "$work/cpack" >/dev/null)
tree=$work/tree
dpkg-deb -R "$work"/cpack/*.deb "$tree"

# What Debian's own tools do beyond CPack: the compiler's notes left out of the binaries, ...
while IFS= read -r -d '' file; do
    if readelf -h "$file" >/dev/null 2>&1; then
        objcopy --remove-section=.comment --remove-section=.note "$file"
    fi
done < <(find "$tree" -path "$tree/DEBIAN" -prune -o -type f -print0)
# ... the source packages of the libraries linked from their static archives: aubio and FFTW are
# under the GPL, which wants their sources kept beside the binary, and that is what Debian 12's
# policy (7.8) has Built-Using for (its lintian does not know the later Static-Built-Using), ...
static=()
while read -r dev; do
    static+=("$(dpkg-query -W -f='${source:Package} (= ${source:Version})' "$dev")")
done < "$build/packaging/static-built-using"
if [ ${#static[@]} -gt 0 ]; then
    field=$(printf '%s, ' "${static[@]}")
    sed -i '/^$/d' "$tree/DEBIAN/control"
    echo "Built-Using: ${field%, }" >> "$tree/DEBIAN/control"
fi
# ... the sums and the size of the files as they now are, ...
(cd "$tree" && find . -path ./DEBIAN -prune -o -type f -printf '%P\n' | LC_ALL=C sort |
    xargs -r -d '\n' md5sum) > "$tree/DEBIAN/md5sums"
size=$(find "$tree" -path "$tree/DEBIAN" -prune -o -type f -printf '%s\n' |
       awk '{ kb += int(($1 + 1023) / 1024) } END { print kb + 0 }')
sed -i "s/^Installed-Size: .*/Installed-Size: $size/" "$tree/DEBIAN/control"
# ... and no time later than the sources'. dpkg-deb sorts the files and takes its own times from
# SOURCE_DATE_EPOCH.
find "$tree" -newermt "@$SOURCE_DATE_EPOCH" -print0 | xargs -0 -r touch -h -d "@$SOURCE_DATE_EPOCH"
name=$(awk -F': ' '$1 == "Package" { p = $2 } $1 == "Version" { v = $2 }
                  $1 == "Architecture" { a = $2 } END { print p "_" v "_" a ".deb" }' \
       "$tree/DEBIAN/control")
dpkg-deb --root-owner-group -Zxz --build "$tree" "$out/$name" >/dev/null
echo "$out/$name"
