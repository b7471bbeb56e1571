#!/usr/bin/env bash
# The manual page and the shell completion follow the program: every verb and every flag its
# --help names is in the manual page, and the completion offers it; the completion's device
# names are the ones play accepts; the page shows no warning when formatted.
set -euo pipefail
lumivor=$1
completion=$2
manpage=$3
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

page=$(sed 's/\\-/-/g' "$manpage")
status=0
mentions() { grep -qE -- "(^|[^-a-z])$1([^-a-z]|\$)" <<<"$page"; }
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
        mentions "$verb" || { echo "the manual page does not name the verb $verb"; status=1; }
        offers "${verb:0:1}" | grep -qx "$verb" || { echo "no completion of the verb $verb"; status=1; }
        continue
    fi
    mentions "$flag" || { echo "the manual page does not name $verb $flag"; status=1; }
    offers "$verb" "-" | grep -qx -- "$flag" || { echo "no completion of $verb $flag"; status=1; }
done <<<"$pairs"

# play names its devices when it refuses one.
devices=$({ "$lumivor" play none.prj --device none 2>&1 || true; } | sed -n 's/.*--device must be \(.*\) (try.*/\1/p' |
          sed 's/ or / /' | tr -d ',' | tr ' ' '\n' | sort)
[ -n "$devices" ] || { echo "play does not name its devices"; exit 1; }
[ "$(offers play x.prj --device "" | sort)" = "$devices" ] ||
    { echo "the completion's devices are not play's:" $devices; status=1; }

if command -v man >/dev/null; then
    warnings=$(MANWIDTH=80 man --warnings -l "$manpage" 2>&1 >/dev/null)
    [ -z "$warnings" ] || { echo "$warnings"; status=1; }
fi
[ $status -eq 0 ] && echo "the manual page and the completion follow the program"
exit $status
