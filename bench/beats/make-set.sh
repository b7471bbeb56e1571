#!/usr/bin/env bash
# Builds the set of real songs the beat finder is measured on: MIDI files that Debian's packages
# ship (mma's examples, abcmidi's folk tunes) and accompaniments that mma makes in a given style
# and tempo, rendered with FluidSynth and the General MIDI sound font. Beside each song.wav goes
# song.beats, the true beats read from the MIDI file's tempo map. Nothing of it is committed.
# Usage: bench/beats/make-set.sh [FOLDER]   (default: build/beats-set)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=${1:-$root/build/beats-set}
source "$root/scripts/packages.sh"
ensure_packages fluidsynth fluid-soundfont-gm mma abcmidi python3-mido aubio-tools time
font=/usr/share/sounds/sf2/FluidR3_GM.sf2
mkdir -p "$out"

# A song of about 90 s in GROOVE at the given tempos (one tempo a third of the song each, when
# there are three), on a plain I-vi-ii-V progression.
write_mma() {
    local groove=$1 per_bar=$2 file=$3
    shift 3
    local tempos=("$@")
    local bars=$(( (90 * tempos[0]) / (60 * per_bar) ))
    [ "$bars" -ge 16 ] || bars=16
    {
        # mma varies its timing and loudness at random, like a player; a fixed seed makes the same
        # song every time.
        echo "RndSeed 1"
        echo "Groove $groove"
        local n=1 part
        for part in "${tempos[@]}"; do
            echo "Tempo $part"
            local i
            for ((i = 0; i < bars / ${#tempos[@]}; i += 4)); do
                printf '%d C\n%d Am\n%d Dm7\n%d G7\n' $n $((n + 1)) $((n + 2)) $((n + 3))
                n=$((n + 4))
            done
        done
    } >"$file"
}

while IFS=$'\t' read -r name source beat bar first _; do
    case $name in '#'* | '') continue ;; esac
    midi=$out/$name.mid
    case $source in
    mma:*)
        IFS=: read -r _ groove tempos <<<"$source"
        IFS=: read -r -a list <<<"$tempos"
        write_mma "$groove" "$bar" "$out/$name.mma" "${list[@]}"
        mma -f "$midi" "$out/$name.mma" >/dev/null
        ;;
    mma-example:*) cp "${source#mma-example:}" "$midi" ;;
    abc:*)
        IFS=: read -r _ tune number <<<"$source"
        abc2midi "$tune" "$number" -o "$midi" >/dev/null
        ;;
    esac
    fluidsynth -ni -q -g 0.7 -r 44100 -F "$out/$name.wav" "$font" "$midi" >/dev/null 2>&1
    /usr/bin/python3 "$here/truth.py" "$midi" "$beat" "$bar" "$first" >"$out/$name.beats"
    echo "$name: $(wc -l <"$out/$name.beats") beats"
done <"$here/songs.tsv"
