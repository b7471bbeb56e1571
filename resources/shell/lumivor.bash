# Bash completion of lumivor: its verbs, each verb's flags, the values a flag takes and the
# files each place wants. Plain bash is enough: it uses none of bash-completion's helpers.

# The files each verb takes, by their endings.
declare -gA _lumivor_verbs=(
    [info]="prj scn eff fseq"
    [beats]="prj"
    [render]="prj scn"
    [firmware]="prj"
    [schedule]="json"
    [pattern]="eff"
    [transform]="eff"
    [test]="prj"
    [play]="prj"
)

# The words that follow the file of a verb that names what to do with it: the pattern's kind,
# the transform.
declare -gA _lumivor_words=(
    [pattern]="chase wave twinkle strobe fill"
    [transform]="reverse mirror shift-down shift-up shift-right shift-left invert brightness cascade length"
)

# The verbs that read a flag's value only as the next word, never as "--flag=value".
_lumivor_separate_values="render"

# One line a flag: where it belongs, the flag, and what follows it: "-" nothing, "*" a value of
# the user's own, "@ENDINGS..." a file with one of those endings, or the words it takes.
# "VERB.X" holds where a word X, or a file ending in .X, is on the line: a pattern kind's own
# flags, render's -o for a track. A flag bound to a word is offered until another word of its
# verb is given. Every verb also takes --help.
_lumivor_flags=(
    "beats          --find          -"
    "beats          --csv           -"
    "render         -o              @png jpg jpeg bmp"
    "render.prj     -o              @gif mp4 fseq"
    "render.prj     --compress      none zstd"
    "render         --levels        *"
    "render         --grid          -"
    "render         --picture       @png jpg jpeg bmp"
    "render         --interval      *"
    "render         --from          *"
    "render         --to            *"
    "firmware       -o              @bin"
    "firmware       --output        @bin"
    "firmware       --simple        -"
    "firmware       --controller    -"
    "firmware       --speed         20 10 5"
    "schedule       --plan          -"
    "schedule       --from          *"
    "schedule       --days          *"
    "schedule       --check         -"
    "schedule       --status        -"
    "schedule       --skip          -"
    "schedule       --pause-tonight -"
    "schedule       --resume        -"
    "schedule       --reload        -"
    "pattern        --channels      *"
    "pattern        --frames        *"
    "pattern        -o              @eff"
    "pattern        --output        @eff"
    "pattern        --level         *"
    "pattern        --blend         replace max add lit dark"
    "pattern.chase  --width         *"
    "pattern.chase  --step          *"
    "pattern.chase  --spacing       *"
    "pattern.chase  --return        -"
    "pattern.chase  --up            -"
    "pattern.wave   --length        *"
    "pattern.wave   --period        *"
    "pattern.wave   --up            -"
    "pattern.twinkle --density      *"
    "pattern.twinkle --flash        *"
    "pattern.twinkle --seed         *"
    "pattern.strobe --on            *"
    "pattern.strobe --off           *"
    "pattern.strobe --alternate     -"
    "pattern.fill   --step          *"
    "pattern.fill   --keep          -"
    "pattern.fill   --up            -"
    "transform      --channels      *"
    "transform      --frames        *"
    "transform      -o              @eff"
    "transform      --output        @eff"
    "play           --device        lpt8 lpt16 com sacn artnet"
    "play           --repeat        *"
    "play           --loop          -"
    "play           --interval      *"
    "play           --at            *"
    "play           --lpt-base      378 278"
    "play           --com           1 2 3 4 5 6 7 8 9 10"
    "play           --host          *"
    "play           --universe      *"
    "play           --address       *"
    "play           --priority      *"
    "play           --sync-universe *"
    "play           --quiet         -"
    "play           --timing-log    @csv"
    "play           --no-music      -"
    "play           --from          *"
    "play           --to            *"
    "test           --device        lpt8 lpt16 com sacn artnet"
    "test           --channel       *"
    "test           --all           -"
    "test           --level         *"
    "test           --interval      *"
    "test           --lpt-base      378 278"
    "test           --com           1 2 3 4 5 6 7 8 9 10"
    "test           --host          *"
    "test           --universe      *"
    "test           --address       *"
    "test           --priority      *"
)

# What lumivor takes without a verb: the files the windows open.
_lumivor_start_files="prj eff scn png jpg jpeg bmp"

# Offers the files under $cur whose names end in one of the endings (in either case), and the
# folders on the way to them.
_lumivor_files() {
    local cur=$1 ending name
    shift
    local -a found=()
    while IFS= read -r name; do
        [[ -n $name ]] && found+=("$name")
    done < <(compgen -d -- "$cur")
    for ending in "$@"; do
        # A pattern of either case letter by letter, as plain globbing (no extglob) allows.
        local pattern="" i c
        for ((i = 0; i < ${#ending}; i++)); do
            c=${ending:i:1}
            pattern+="[${c,,}${c^^}]"
        done
        while IFS= read -r name; do
            [[ -n $name && ! -d $name ]] && found+=("$name")
        done < <(compgen -f -X "!*.$pattern" -- "$cur")
    done
    compopt -o filenames 2>/dev/null
    COMPREPLY=("${found[@]}")
}

# Fills the associative array _lumivor_taken with the flags of $1 that hold for the words of
# the line ($2...) and what each takes.
_lumivor_verb_flags() {
    local verb=$1 word line scope flag value bound
    shift
    _lumivor_taken=([--help]=-)
    # The words and the files' endings on the line, and whether one of the verb's words is there.
    local on=" " given=0
    for word in "$@"; do
        on+="$word "
        [[ $word == *.* ]] && on+="${word##*.} "
        [[ " ${_lumivor_words[$verb]:-} " == *" $word "* ]] && given=1
    done
    for line in "${_lumivor_flags[@]}"; do
        read -r scope flag value <<<"$line"
        [[ $scope == "$verb" || $scope == "$verb".* ]] || continue
        bound=${scope#"$verb"}
        bound=${bound#.}
        if [[ -z $bound ]]; then
            # A bound line met before keeps its value over the plain one.
            [[ -n ${_lumivor_taken[$flag]+set} && ${_lumivor_bound[$flag]:-} == 1 ]] ||
                _lumivor_taken[$flag]=$value
        elif [[ $on == *" $bound "* ]]; then
            _lumivor_taken[$flag]=$value
            _lumivor_bound[$flag]=1
        elif ((!given)) && [[ -z ${_lumivor_taken[$flag]+set} ]]; then
            _lumivor_taken[$flag]=$value
        fi
    done
}

_lumivor() {
    local cur=${COMP_WORDS[COMP_CWORD]}
    local prev=${COMP_WORDS[COMP_CWORD - 1]:-}
    # "--device=" arrives as "--device" "=" "": the value's flag is the word before the "=".
    local joined=0
    if [[ $cur == "=" ]]; then
        prev=${COMP_WORDS[COMP_CWORD - 1]} cur="" joined=1
    elif [[ $prev == "=" ]]; then
        prev=${COMP_WORDS[COMP_CWORD - 2]} joined=1
    fi
    local -a words=("${COMP_WORDS[@]:1:COMP_CWORD - 1}")
    local verb=${words[0]:-}
    COMPREPLY=()

    if [[ -z $verb || -z ${_lumivor_verbs[$verb]+set} ]]; then
        if [[ $cur == -* ]]; then
            mapfile -t COMPREPLY < <(compgen -W "--help -h --version" -- "$cur")
        elif ((COMP_CWORD == 1)); then
            _lumivor_files "$cur" $_lumivor_start_files
            mapfile -t -O "${#COMPREPLY[@]}" COMPREPLY < <(compgen -W "${!_lumivor_verbs[*]}" -- "$cur")
        else
            _lumivor_files "$cur" $_lumivor_start_files
        fi
        return 0
    fi

    local -A _lumivor_taken=() _lumivor_bound=()
    _lumivor_verb_flags "$verb" "${words[@]:1}"
    local takes=${_lumivor_taken[$prev]:-}
    if [[ -n $takes && $takes != - ]]; then
        if ((joined)) && [[ " $_lumivor_separate_values " == *" $verb "* ]]; then
            return 0
        fi
        if [[ $takes == @* ]]; then
            _lumivor_files "$cur" ${takes#@}
        elif [[ $takes != "*" ]]; then
            mapfile -t COMPREPLY < <(compgen -W "$takes" -- "$cur")
        fi
        return 0
    fi
    ((joined)) && return 0
    if [[ $cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W "${!_lumivor_taken[*]}" -- "$cur")
    elif [[ -n ${_lumivor_words[$verb]+set} ]]; then
        # The file first, then the word; nothing is offered after them (a number, if any).
        local -a positional=()
        local skip=0 word
        for word in "${words[@]:1}"; do
            if ((skip)); then
                # "--flag=value" arrives as "--flag" "=" "value".
                skip=0
                [[ $word == "=" ]] && skip=1
                continue
            fi
            if [[ $word == -* ]]; then
                [[ ${_lumivor_taken[$word]:--} != - ]] && skip=1
                continue
            fi
            positional+=("$word")
        done
        if ((${#positional[@]} == 0)); then
            _lumivor_files "$cur" ${_lumivor_verbs[$verb]}
        elif ((${#positional[@]} == 1)); then
            mapfile -t COMPREPLY < <(compgen -W "${_lumivor_words[$verb]}" -- "$cur")
        fi
    else
        _lumivor_files "$cur" ${_lumivor_verbs[$verb]}
    fi
    return 0
}

complete -F _lumivor lumivor
