#!/usr/bin/env bash
# Tries the Debian package as a new user would, on a fresh minimal Debian 12 made with mmdebstrap
# from Debian's own packages: apt installs it, an ordinary user runs the command line on the
# installed demo show, the manual pages, the file types and the software centre's entry are
# looked at, and removing and purging it leaves nothing of it behind. Before that, the package's
# service unit is verified against the unpacked package. Run it as root before a release; it
# takes some minutes and is not part of .ci/run.
# Usage: scripts/package-check.sh [PACKAGE.deb]   (without one, scripts/package.sh makes it)
#        LUMIVOR_NO_RECOMMENDS=1 scripts/package-check.sh   installs without the recommended
#                                                          packages (no MP4 then)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
for tool in mmdebstrap systemd-analyze; do
    command -v $tool >/dev/null || { echo "$tool is missing: apt-get install mmdebstrap systemd"; exit 1; }
done
deb=${1:-}
[ -n "$deb" ] || deb=$("$root/scripts/package.sh" | tail -n 1)
deb=$(realpath "$deb")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
step() { printf '== %s\n' "$*"; }

step "the service unit of $(basename "$deb")"
dpkg-deb -x "$deb" "$work/unpacked"
unit=$work/unpacked/usr/lib/systemd/user/lumivor-schedule.service
# A user's manager knows only user units: every unit the service is ordered after or wants must
# be one (or be shipped beside it).
for named in $(sed -n 's/^\(After\|Wants\|Requires\|BindsTo\)=//p' "$unit"); do
    [ -e "/usr/lib/systemd/user/$named" ] || [ -e "$work/unpacked/usr/lib/systemd/user/$named" ] ||
        { echo "the service names $named, which no user manager has"; exit 1; }
done
# systemd-analyze verifies a user unit only against the machine's own paths: the copy it reads
# points its commands into the unpacked tree, where they must be the package's programs.
mkdir -p "$work/verify" "$work/runtime"
chmod 700 "$work/runtime"
sed "s|^\(Exec[A-Za-z]*=\)/|\1$work/unpacked/|" "$unit" > "$work/verify/$(basename "$unit")"
report=$(XDG_RUNTIME_DIR=$work/runtime systemd-analyze verify --user "$work/verify/$(basename "$unit")" 2>&1) ||
    { echo "$report"; exit 1; }
[ -z "$report" ] || { echo "$report"; exit 1; }
grep '^Exec' "$unit"

# What runs inside the fresh system, as root and then as a new user.
cat > "$work/inside.sh" <<'INSIDE'
#!/bin/sh
set -eu
step() { printf '== %s\n' "$*"; }
export DEBIAN_FRONTEND=noninteractive LUMIVOR_DMX_LOOPBACK_ONLY=1
step "apt installs the package ($recommends)"
apt-get update -qq
apt-get install -y -qq $recommends /tmp/lumivor.deb >/tmp/apt.log 2>&1 || { tail -30 /tmp/apt.log; exit 1; }
grep -c '^Setting up' /tmp/apt.log | sed 's/^/packages set up: /'
# What the checks use: a user, the manual's reader, the desktop's file types and the composer.
apt-get install -y -qq --no-install-recommends passwd man-db locales xdg-utils libfile-mimeinfo-perl \
    shared-mime-info desktop-file-utils appstream appstream-compose >/tmp/apt.log 2>&1 ||
    { tail -30 /tmp/apt.log; exit 1; }
sed -i 's/^# *ru_RU.UTF-8/ru_RU.UTF-8/' /etc/locale.gen
locale-gen >/dev/null
useradd --create-home --shell /bin/bash player

step "the command line as an ordinary user"
su - player -s /bin/sh -c '
    set -eu
    export LUMIVOR_DMX_LOOPBACK_ONLY=1
    demo=/usr/share/lumivor/examples
    lumivor --version
    lumivor info $demo/controller16/demo.prj | head -n 4
    lumivor render $demo/house.scn -o house.png --grid
    lumivor render $demo/controller16/demo.prj $demo/house.scn -o show.gif --to 20
    if command -v ffmpeg >/dev/null; then
        lumivor render $demo/controller16/demo.prj $demo/house.scn -o show.mp4 --to 20
    else
        lumivor render $demo/controller16/demo.prj $demo/house.scn -o show.mp4 --to 20 2>&1 | head -n 1 || true
    fi
    lumivor firmware $demo/controller16/demo.prj -o show.bin --controller
    # The beats found anew in a copy of the demo, by the beats module the package installed (the
    # loader names the module it starts).
    cp -r $demo/controller16 beats
    LD_DEBUG=files lumivor beats beats/demo.prj --find --csv 2>beats.err | head -n 3
    grep -o "calling init: .*/lumivor_beats.so" beats.err
    for f in house.png show.gif show.mp4 show.bin; do
        [ -f "$f" ] && echo "$f: $(stat -c %s "$f") bytes"
    done
    [ -s house.png ] && [ -s show.gif ] && [ -s show.bin ]
    ! command -v ffmpeg >/dev/null || [ -s show.mp4 ]
'

step "the manual pages without troff errors, read by the user"
for locale in C.UTF-8 C ru_RU.UTF-8; do
    for language in en ru; do
        su player -s /bin/sh -c "LC_ALL=$locale MANWIDTH=80 man -L $language --warnings lumivor" \
            >/tmp/man.out 2>/tmp/man.err
        if [ -s /tmp/man.err ]; then
            echo "man -L $language in $locale:"; head -5 /tmp/man.err; exit 1
        fi
        echo "man -L $language in $locale: $(wc -l < /tmp/man.out) lines"
    done
done
su player -s /bin/sh -c "LC_ALL=C MANWIDTH=80 man lumivor" 2>/dev/null | grep -m 1 '<<' || true

step "the file types"
cd /usr/share/lumivor/examples
for file in controller16/demo.prj controller16/wave.eff house.scn; do
    type=$(su player -s /bin/sh -c "xdg-mime query filetype $file")
    echo "$file: $type"
    case $type in application/x-lumivor-*) ;; *) exit 1 ;; esac
done
su player -s /bin/sh -c 'xdg-mime query default application/x-lumivor-scene'

step "the software centre's entry, composed"
dpkg-deb -x /tmp/lumivor.deb /tmp/unpacked
appstreamcli compose --no-color --result-root=/tmp/compose --prefix=/usr /tmp/unpacked >/tmp/compose.log 2>&1 ||
    { cat /tmp/compose.log; exit 1; }
catalog=$(find /tmp/compose -name '*.xml.gz' | head -n 1)
[ -n "$catalog" ] || { cat /tmp/compose.log; exit 1; }
# One line, one space between words, so that a paragraph is found whatever its line breaks.
zcat "$catalog" | tr -s ' \n' '  ' > /tmp/catalog.xml
english=$(grep -o '<description> <p> Lumivor designs[^/]*</p>.*' /tmp/catalog.xml | sed 's|</description>.*||')
russian=$(grep -o '<description xml:lang="ru"> <p> Lumivor — редактор.*' /tmp/catalog.xml | sed 's|</description>.*||')
[ -n "$english" ] || { echo "no English description"; exit 1; }
[ -n "$russian" ] || { echo "no Russian description"; exit 1; }
# Cyrillic letters are the bytes that start with 0xD0 or 0xD1 in UTF-8.
! printf '%s' "$english" | LC_ALL=C grep -q "$(printf '[\320\321]')" || { echo "the English description carries Russian text"; exit 1; }
echo "English description: $(printf '%s' "$english" | grep -o '<li>' | wc -l) items; Russian: $(printf '%s' "$russian" | grep -o '<li>' | wc -l) items"
grep -o '<release [^>]*>' /tmp/catalog.xml
grep -o '<lang[^>]*>[^<]*</lang>' /tmp/catalog.xml || true
grep -o '<icon type="cached"[^>]*>[^<]*</icon>' /tmp/catalog.xml | head -n 3

step "removed and purged"
apt-get remove -y -qq lumivor >/dev/null
# The package has no configuration files, so remove leaves none for purge to take.
if dpkg -s lumivor >/dev/null 2>&1; then
    dpkg --purge lumivor >/dev/null
fi
dpkg -s lumivor >/dev/null 2>&1 && { echo "still installed"; exit 1; }
left=$(find / -xdev \( -path /proc -o -path /sys -o -path /dev -o -path /tmp -o -path /home \) -prune -o \
    -iname '*lumivor*' -print)
echo "left of lumivor outside the user's home: ${left:-nothing}"
[ -z "$left" ]
echo "left in the user's home:"
find /home/player -iname '*lumivor*' | sed 's/^/  /'
INSIDE

recommends=--install-recommends
[ -z "${LUMIVOR_NO_RECOMMENDS:-}" ] || recommends=--no-install-recommends
# The machine's own apt sources, so the fresh system takes its packages from the same mirror.
sources=""
for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    if [ -f "$file" ] && grep -q '^\(deb \|Types: deb\)' "$file"; then
        sources=$file
        break
    fi
done
[ -n "$sources" ] || { echo "no apt sources on this machine"; exit 1; }
step "a minimal Debian 12 from $(basename "$sources")"
mmdebstrap --quiet --variant=apt --aptopt='Acquire::Check-Valid-Until "false"' \
    --customize-hook="copy-in $deb /tmp" \
    --customize-hook="copy-in $work/inside.sh /tmp" \
    --customize-hook="chroot \"\$1\" sh -c 'mv /tmp/$(basename "$deb") /tmp/lumivor.deb && recommends=\"$recommends\" sh /tmp/inside.sh'" \
    bookworm /dev/null "$sources"
echo "package check passed: $(basename "$deb")"
