#!/usr/bin/env bash
# Installs the build into a staging folder (DESTDIR) and checks that everything a desktop needs
# is there, that the desktop file and the software centre's entry are valid, and that the
# pictures lie where the installed program looks for them (<prefix>/share/lumivor beside
# <prefix>/bin).
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
DESTDIR="$stage" cmake --install "$build" >/dev/null

program=$(find "$stage" -path '*/bin/lumivor' -type f | head -n 1)
[ -n "$program" ] || { echo "missing after install: bin/lumivor"; exit 1; }
prefix=$(dirname "$(dirname "$program")")
"$here/check_files.sh" "$prefix"

desktop=$prefix/share/applications/org.lumivor.lumivor.desktop
mime=$prefix/share/mime/packages/org.lumivor.lumivor.xml
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$desktop"
fi
metainfo=$prefix/share/metainfo/org.lumivor.lumivor.metainfo.xml
if command -v appstreamcli >/dev/null; then
    report=$(appstreamcli validate --no-net "$metainfo" 2>&1) || { echo "$report"; exit 1; }
fi
for glob in '*.prj' '*.eff' '*.scn'; do
    grep -qF "pattern=\"$glob\"" "$mime" || { echo "no MIME type for $glob"; exit 1; }
done
# A double click on any of the program's files opens it: the desktop file claims every type, and
# the software centre lists the same types.
mimetypes=$(grep '^MimeType=' "$desktop")
for type in $(grep -o 'mime-type type="[^"]*"' "$mime" | cut -d'"' -f2); do
    case "$mimetypes;" in
        *"=$type;"* | *";$type;"*) ;;
        *) echo "the desktop file does not claim $type"; exit 1 ;;
    esac
    grep -qF "<mediatype>$type</mediatype>" "$metainfo" ||
        { echo "the metainfo does not list $type"; exit 1; }
done
# The service starts, and re-reads the schedule of, the program where the install put it,
# whatever prefix the build was configured with; it comes back after a failure, a few times.
service_runs() {
    local unit=$1/lib/systemd/user/lumivor-schedule.service program=$2/bin/lumivor
    grep -qx "ExecStart=$program schedule" "$unit" && grep -qx "ExecReload=$program schedule --reload" "$unit" ||
        { echo "the service does not run the installed program:" $(grep Exec "$unit"); exit 1; }
}
service_runs "$prefix" "${prefix#"$stage"}"
DESTDIR="$stage/elsewhere" cmake --install "$build" --prefix /opt/lumivor >/dev/null
service_runs "$stage/elsewhere/opt/lumivor" /opt/lumivor
unit="$prefix/lib/systemd/user/lumivor-schedule.service"
grep -qx 'Restart=on-failure' "$unit" && grep -q '^StartLimitBurst=' "$unit" ||
    { echo "the service does not restart on failure a few times"; exit 1; }
# The installed program runs from the staging folder too.
env -u DISPLAY -u QT_QPA_PLATFORM "$program" --version >/dev/null
echo "installed tree complete"
