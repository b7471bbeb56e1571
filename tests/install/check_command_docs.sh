#!/usr/bin/env bash
# The manual pages and the shell completion follow the program: every verb and every flag its
# --help names is in each manual page, and the completion offers it; the completion's device
# names are the ones play accepts; no page shows a warning when formatted.
set -euo pipefail
lumivor=$1
completion=$(realpath "$2")
shift 2
manpages=("$@")
export LUMIVOR_DMX_LOOPBACK_ONLY=1

# "verb flag" pairs from the usage text: a verb's line and its continuation lines.
pairs=$("$lumivor" --help | awk '
    /^  [a-z]+ / { verb = $1 }
    /^  [a-z]+ / || /^           \[/ {
        line = $0
        while (match(line, /(^|[ [|])-(-[a-z][-a-z]*|[a-z])/)) {
            flag = substr(line, RSTART, RLENGTH); sub(/^[ [|]/, "", flag)
            print verb, flag
            line = substr(line, RSTART + RLENGTH)
        }
        if (!seen[verb]++) print verb, ""
    }')
[ -n "$pairs" ] || { echo "no verbs found in the usage text"; exit 1; }

status=0
# Names the pages that do not mention $1 as a word of its own. (No grep -q after a pipe: its
# early exit would break the pipe and, with pipefail, read as "not found".)
unmentioned() {
    local manpage
    for manpage in "${manpages[@]}"; do
        sed 's/\\-/-/g' "$manpage" | grep -E -- "(^|[^-a-z])$1([^-a-z]|\$)" >/dev/null ||
            echo "$(basename "$manpage")"
    done
}
# What the completion offers for the words of a command line (the last one being completed).
offers() {
    bash --norc --noprofile -c '
        source "$1"; shift
        COMP_WORDS=(lumivor "$@"); COMP_CWORD=$#
        _lumivor lumivor "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
        printf "%s\n" "${COMPREPLY[@]}"' offers "$completion" "$@"
}
while read -r verb flag; do
    if [ -z "$flag" ]; then
        missing=$(unmentioned "$verb")
        [ -z "$missing" ] || { echo "the verb $verb is missing from:" $missing; status=1; }
        offers "${verb:0:1}" | grep -x "$verb" >/dev/null ||
            { echo "no completion of the verb $verb"; status=1; }
        continue
    fi
    missing=$(unmentioned "$flag")
    [ -z "$missing" ] || { echo "$verb $flag is missing from:" $missing; status=1; }
    offers "$verb" "-" | grep -x -- "$flag" >/dev/null || { echo "no completion of $verb $flag"; status=1; }
done <<<"$pairs"

# What the completion says a flag takes ("-" nothing), for the words of a line.
takes() {
    bash --norc --noprofile -c '
        source "$1"; verb=$2 flag=$3; shift 3
        local_taken() { local -A _lumivor_taken=() _lumivor_bound=()
            _lumivor_verb_flags "$verb" "$@"; echo "${_lumivor_taken[$flag]:-}"; }
        local_taken "$@"' takes "$completion" "$@"
}
# Each verb's line with files that do not exist, and a home of its own, so that nothing is
# played or written.
declare -A lines=([info]="none.prj" [beats]="none.prj" [render]="none.prj none.scn"
                  [firmware]="none.prj" [schedule]="none.json" [pattern]="none.eff chase"
                  [transform]="none.eff reverse" [play]="none.prj" [test]="none.prj")
# The program reads every flag the completion offers as the completion says: with a value or
# without one, and "--flag=value" only where the completion offers values after "=".
refused() {
    HOME=$shown XDG_CONFIG_HOME=$shown/config XDG_DATA_HOME=$shown/data "$lumivor" "$@" 2>&1 >/dev/null |
        grep -E 'неизвестный флаг|нужно значение|не принимает значения|не относится к узору' || true
}
# The pattern kinds as the program names them when it refuses one it does not know, so that a new
# kind's flags are tried without a list here; the completion offers the same kinds.
kinds_of_pattern=$({ "$lumivor" pattern none.eff none 2>&1 || true; } |
    sed -n 's/.*«none»: \(.*\) (подробнее.*/\1/p' | sed 's/ или /, /; s/,//g')
[ -n "$kinds_of_pattern" ] || { echo "pattern names none of its kinds"; status=1; }
[ "$(offers pattern none.eff "" | sort | xargs)" = "$(xargs -n1 <<<"$kinds_of_pattern" | sort | xargs)" ] ||
    { echo "the completion offers other pattern kinds than: $kinds_of_pattern"; status=1; }
shown=$(mktemp -d)
trap 'rm -rf "$shown"' EXIT
touch "$shown"/a.{png,gif,mp4,bin,csv,eff}
for verb in $(cut -d' ' -f1 <<<"$pairs" | sort -u); do
    [ -n "${lines[$verb]:-}" ] || { echo "no line to try the flags of $verb with"; status=1; }
done
for verb in "${!lines[@]}"; do
    offers "$verb" "-" | grep -x -- --help >/dev/null || { echo "no completion of $verb --help"; status=1; }
    read -r -a line <<<"${lines[$verb]}"
    kinds=("${line[@]: -1}")
    [ "$verb" = pattern ] && read -r -a kinds <<<"$kinds_of_pattern"
    for kind in "${kinds[@]}"; do
        [ "$verb" = pattern ] && line[1]=$kind
        for flag in $(offers "$verb" "${line[@]}" "-"); do
            [ "$flag" = --help ] && continue
            what=$(takes "$verb" "$flag" "${line[@]}")
            if [ "$what" = - ]; then
                complaint=$(refused "$verb" "${line[@]}" "$flag")
            else
                complaint=$(refused "$verb" "${line[@]}" "$flag" 1)
                joined=$(cd "$shown" && offers "$verb" "${line[@]}" "$flag" "=" "")
                if [ -n "$(refused "$verb" "${line[@]}" "$flag=1")" ]; then
                    [ -z "$joined" ] || { echo "$verb $flag= offers values the program refuses"; status=1; }
                elif [ "$(cd "$shown" && offers "$verb" "${line[@]}" "$flag" "")" != "$joined" ]; then
                    echo "$verb $flag= offers other values than $verb $flag"; status=1
                fi
            fi
            [ -z "$complaint" ] || { echo "$verb ${line[*]} $flag: $complaint"; status=1; }
        done
    done
done
# After a pattern's kind, only that kind's flags: every flag the program refuses for a kind is
# one the completion holds back.
for flag in $(offers pattern none.eff "-"); do
    for kind in $kinds_of_pattern; do
        offers pattern none.eff $kind "-" | grep -x -- "$flag" >/dev/null && continue
        value=1
        [ "$(takes pattern "$flag" none.eff)" = - ] && value=
        [ -n "$(refused pattern none.eff $kind "$flag" $value)" ] ||
            { echo "pattern $kind takes $flag, which the completion does not offer"; status=1; }
    done
done

# play names its devices when it refuses one.
devices=$({ "$lumivor" play none.prj --device none 2>&1 || true; } |
          sed -n 's/.*--device: устройство \(.*\) (подробнее.*/\1/p' | sed 's/ или / /' | tr -d ',' |
          tr ' ' '\n' | sort)
[ -n "$devices" ] || { echo "play does not name its devices"; exit 1; }
[ "$(offers play x.prj --device "" | sort)" = "$devices" ] ||
    { echo "the completion's devices are not play's:" $devices; status=1; }

if command -v man >/dev/null; then
    for manpage in "${manpages[@]}"; do
        warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$manpage" 2>&1 >/dev/null)
        [ -z "$warnings" ] || { echo "$(basename "$manpage"): $warnings"; status=1; }
    done
fi
[ $status -eq 0 ] && echo "the manual pages and the completion follow the program"
exit $status
