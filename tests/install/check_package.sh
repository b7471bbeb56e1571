#!/usr/bin/env bash
# Makes the Debian package from the built tree with scripts/package.sh, unpacks it and checks
# that it holds everything a user needs, that its version is the one the changelog and the
# software centre's entry announce, and that the unpacked program runs on the unpacked demo show.
set -euo pipefail
build=$1
source=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
deb=$("$source/scripts/package.sh" --built "$build" "$work/out" 2>/dev/null)
dpkg-deb -x "$deb" "$work/root"
# The same tree packaged again, a second later, gives the same bytes; the binaries name neither
# the sources' folder nor the build's, and carry the statically linked libraries' sources in
# Built-Using.
sleep 1
again=$("$source/scripts/package.sh" --built "$build" "$work/again" 2>/dev/null)
cmp "$deb" "$again" || { echo "two packagings of one tree differ"; exit 1; }
for elf in "$work/root/usr/bin/lumivor" "$work"/root/usr/lib/*/lumivor/lumivor_*.so; do
    if grep -aqF -e "$(realpath "$source")" -e "$(realpath "$build")" "$elf"; then
        echo "$(basename "$elf") names the build's folders"; exit 1
    fi
    ! readelf -S "$elf" | grep -qE ' \.comment | \.note ' || { echo "$(basename "$elf") keeps .comment"; exit 1; }
done
dpkg-deb -f "$deb" Built-Using | grep -q '^aubio (= .*), fftw3 (= .*)$' ||
    { echo "no Built-Using for aubio and FFTW"; exit 1; }
prefix=$work/root/usr
"$here/check_files.sh" "$prefix"

version=$(dpkg-deb -f "$deb" Version)
changelog=$(zcat "$prefix/share/doc/lumivor/changelog.gz" | sed -n 1p)
[[ $changelog == "lumivor ($version) "* ]] ||
    { echo "the changelog's newest entry is not version $version: $changelog"; exit 1; }
grep -q "<release version=\"$version\"" "$prefix/share/metainfo/org.lumivor.lumivor.metainfo.xml" ||
    { echo "the metainfo announces no release $version"; exit 1; }

# The demo show keeps the repository's folders, so that its projects find their effects beside
# them wherever the paths inside point.
examples=$prefix/share/lumivor/examples
diff <(cd "$source/examples" && find . -path ./generator -prune -o -type f ! -name CMakeLists.txt -print | sort) \
     <(cd "$examples" && find . -type f | sort) ||
    { echo "the packaged demo show differs from examples/"; exit 1; }

# The software centre's entry with the desktop file it launches, as a software centre reads them.
if command -v appstreamcli >/dev/null; then
    report=$(appstreamcli validate-tree --no-net "$work/root" 2>&1) || { echo "$report"; exit 1; }
fi
# The packaged manual pages format without a warning on an ASCII terminal as well.
if command -v man >/dev/null; then
    for page in "$prefix"/share/man/man1/lumivor.1.gz "$prefix"/share/man/ru/man1/lumivor.1.gz; do
        for locale in C C.UTF-8; do
            warnings=$(LC_ALL=$locale MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
            [ -z "$warnings" ] || { echo "${page#"$prefix"/} in $locale: $warnings"; exit 1; }
        done
    done
fi
# Debian's own checks: no error and no warning.
if command -v lintian >/dev/null; then
    complaints=$(lintian "$deb" 2>/dev/null | grep -E '^[EW]: ' || true)
    [ -z "$complaints" ] || { echo "$complaints"; exit 1; }
fi

program=$prefix/bin/lumivor
[ "$(env -u DISPLAY "$program" --version)" = "lumivor $version" ] ||
    { echo "the packaged program is not version $version"; exit 1; }
"$here/../examples/check_examples.sh" "$program" "$examples"
# The unpacked program finds its sound module where the package puts it: playing the demo's
# music loads it (the system's loader tells which files it loads).
loaded=$(LD_DEBUG=files LUMIVOR_DMX_LOOPBACK_ONLY=1 timeout -s INT 2 "$program" play \
    "$examples/controller16/demo.prj" --device sacn --host 127.0.0.1 --quiet 2>&1 >/dev/null || true)
grep -q "calling init: .*/lumivor_sound.so$" <<<"$loaded" ||
    { echo "the packaged program does not load its sound module"; exit 1; }
echo "package complete: $(basename "$deb")"
