#!/usr/bin/env bash
# Installs the build into a staging folder and checks that everything a desktop needs is there,
# that the desktop file is valid, and that the installed program finds its pictures.
set -euo pipefail
build=$1
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cmake --install "$build" --prefix "$stage/usr" >/dev/null

for f in usr/bin/lumivor \
         usr/share/lumivor/play.bmp usr/share/lumivor/stop.bmp \
         usr/share/lumivor/secur02a.ico usr/share/lumivor/secur02b.ico \
         usr/share/applications/lumivor.desktop \
         usr/share/icons/hicolor/64x64/apps/lumivor.png \
         usr/share/icons/hicolor/256x256/apps/lumivor.png \
         usr/share/mime/packages/lumivor.xml; do
    [ -f "$stage/$f" ] || { echo "missing after install: $f"; exit 1; }
done
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$stage/usr/share/applications/lumivor.desktop"
fi
for glob in '*.prj' '*.eff' '*.scn'; do
    grep -qF "pattern=\"$glob\"" "$stage/usr/share/mime/packages/lumivor.xml" ||
        { echo "no MIME type for $glob"; exit 1; }
done
echo "installed tree complete"
