#!/usr/bin/env bash
# The manual pages and the shell completion follow the program: every verb and every flag its
# --help names is in each manual page, and the completion offers it; the completion's device
# names are the ones play accepts; no page shows a warning when formatted.
set -euo pipefail
lumivor=$1
completion=$2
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
