#!/usr/bin/env bash
# Installs the build into a staging folder (DESTDIR) and checks that everything a desktop needs
# is there, that the desktop file is valid, and that the pictures lie where the installed program
# looks for them (<prefix>/share/lumivor beside <prefix>/bin).
set -euo pipefail
build=$1
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
DESTDIR="$stage" cmake --install "$build" >/dev/null

program=$(find "$stage" -path '*/bin/lumivor' -type f | head -n 1)
[ -n "$program" ] || { echo "missing after install: bin/lumivor"; exit 1; }
prefix=$(dirname "$(dirname "$program")")

for f in share/lumivor/play.bmp share/lumivor/stop.bmp \
         share/lumivor/secur02a.ico share/lumivor/secur02b.ico \
         share/applications/lumivor.desktop \
         share/icons/hicolor/64x64/apps/lumivor.png \
         share/icons/hicolor/256x256/apps/lumivor.png \
         share/mime/packages/lumivor.xml \
         lib/systemd/user/lumivor-schedule.service; do
    [ -f "$prefix/$f" ] || { echo "missing after install: $f"; exit 1; }
done
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$prefix/share/applications/lumivor.desktop"
fi
for glob in '*.prj' '*.eff' '*.scn'; do
    grep -qF "pattern=\"$glob\"" "$prefix/share/mime/packages/lumivor.xml" ||
        { echo "no MIME type for $glob"; exit 1; }
done
# A double click on any of the program's files opens it: the desktop file claims every type.
mimetypes=$(grep '^MimeType=' "$prefix/share/applications/lumivor.desktop")
for type in $(grep -o 'mime-type type="[^"]*"' "$prefix/share/mime/packages/lumivor.xml" |
              cut -d'"' -f2); do
    case "$mimetypes;" in
        *"=$type;"* | *";$type;"*) ;;
        *) echo "the desktop file does not claim $type"; exit 1 ;;
    esac
done
# The service starts the installed program's schedule and comes back after a failure.
unit="$prefix/lib/systemd/user/lumivor-schedule.service"
grep -qx "ExecStart=${prefix#"$stage"}/bin/lumivor schedule" "$unit" ||
    { echo "the service does not start the installed program: $(grep ExecStart "$unit")"; exit 1; }
grep -qx 'Restart=on-failure' "$unit" || { echo "the service does not restart on failure"; exit 1; }
# The installed program runs from the staging folder too.
env -u DISPLAY -u QT_QPA_PLATFORM "$program" --version >/dev/null
echo "installed tree complete"
