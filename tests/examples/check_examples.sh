#!/usr/bin/env bash
# Every file of the demo show opens: `lumivor info` accepts each effect, project and scene, and
# no effect of a project is missing (an effect not found shows as "нет файла" on the track), and
# a project with music beside it plays it (the music's line is there, with no complaint) and
# brings its beats, so the demo never analyses its music at start.
set -euo pipefail
lumivor=$1
examples=$2
status=0
# The project's sidecar names music (it may hold only the channels' names).
has_music() {
    [ -e "${1%.prj}.lumivor" ] && grep -q '"music"' "${1%.prj}.lumivor"
}
while IFS= read -r -d '' file; do
    if ! output=$("$lumivor" info "$file" 2>&1); then
        echo "does not open: $file: $output"
        status=1
    elif grep -q "нет файла" <<<"$output"; then
        echo "an effect of $file is missing"
        status=1
    elif has_music "$file" && ! grep -q "^Музыка: " <<<"$output"; then
        echo "the music of $file does not open: $output"
        status=1
    elif has_music "$file" && ! grep -q "^Удары: " <<<"$output"; then
        echo "the music of $file comes without its beats: $output"
        status=1
    fi
done < <(find "$examples" \( -name '*.eff' -o -name '*.prj' -o -name '*.scn' \) -print0)
[ $status -eq 0 ] && echo "every example opens"
exit $status
