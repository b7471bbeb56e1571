# Bash completion of lumivor: its verbs, each verb's flags, the values a flag takes and the
# files each place wants. Plain bash is enough: it uses none of bash-completion's helpers.

# One line a verb: the endings of the files it takes, then "|", then its flags; a flag that takes
# a value ends in "=".
declare -gA _lumivor_verbs=(
    [info]="prj scn eff |"
    [beats]="prj | --find --csv"
    [render]="prj scn | -o= --levels= --grid --picture= --interval= --from= --to="
    [firmware]="prj | -o= --output= --simple --controller --speed="
    [schedule]="json | --plan --from= --days="
    [pattern]="eff | --channels= --frames= -o= --output= --level= --width= --step= --spacing= --return --length= --period= --density= --flash= --seed= --on= --off= --alternate --keep --up --blend="
    [transform]="eff | --channels= --frames= -o= --output="
    [play]="prj | --device= --repeat= --loop --interval= --at= --lpt-base= --com= --host= --universe= --address= --priority= --quiet --timing-log= --no-music"
)

# The values of a flag, by "VERB FLAG"; "VERB.ENDING FLAG" holds when a file with that ending is
# already on the line. A value "@ENDINGS..." asks for files with those endings.
declare -gA _lumivor_values=(
    ["render -o"]="@png jpg jpeg bmp"
    ["render.prj -o"]="@gif mp4"
    ["render --picture"]="@png jpg jpeg bmp"
    ["firmware -o"]="@bin"
    ["firmware --output"]="@bin"
    ["firmware --speed"]="20 10 5"
    ["play --device"]="lpt8 lpt16 com sacn artnet"
    ["play --lpt-base"]="378 278"
    ["play --com"]="1 2 3 4 5 6 7 8 9 10"
    ["play --timing-log"]="@csv"
    ["pattern -o"]="@eff"
    ["pattern --output"]="@eff"
    ["pattern --blend"]="replace max add lit dark"
    ["transform -o"]="@eff"
    ["transform --output"]="@eff"
)

# The words that follow the file of a verb that names what to do with it: the pattern's kind,
# the transform.
declare -gA _lumivor_words=(
    [pattern]="chase wave twinkle strobe fill"
    [transform]="reverse mirror shift-down shift-up shift-right shift-left invert brightness cascade length"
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

_lumivor() {
    local cur=${COMP_WORDS[COMP_CWORD]}
    local prev=${COMP_WORDS[COMP_CWORD - 1]:-}
    # "--device=" arrives as "--device" "=" "": the value's flag is the word before the "=".
    if [[ $cur == "=" ]]; then
        prev=${COMP_WORDS[COMP_CWORD - 1]} cur=""
    elif [[ $prev == "=" ]]; then
        prev=${COMP_WORDS[COMP_CWORD - 2]}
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

    local entry=${_lumivor_verbs[$verb]}
    local endings=${entry%%|*} flags=${entry#*|} flag
    local -a names=()
    for flag in $flags; do
        names+=("${flag%=}")
    done
    if [[ " $flags " == *" $prev= "* ]]; then
        local values=${_lumivor_values["$verb $prev"]:-} word
        for word in "${words[@]:1}"; do
            local key="$verb.${word##*.} $prev"
            [[ $word == *.* && -n ${_lumivor_values[$key]+set} ]] && values=${_lumivor_values[$key]}
        done
        if [[ $values == @* ]]; then
            _lumivor_files "$cur" ${values#@}
        elif [[ -n $values ]]; then
            mapfile -t COMPREPLY < <(compgen -W "$values" -- "$cur")
        fi
        return 0
    fi
    if [[ $cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W "${names[*]}" -- "$cur")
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
                [[ " $flags " == *" $word= "* ]] && skip=1
                continue
            fi
            positional+=("$word")
        done
        if ((${#positional[@]} == 0)); then
            _lumivor_files "$cur" $endings
        elif ((${#positional[@]} == 1)); then
            mapfile -t COMPREPLY < <(compgen -W "${_lumivor_words[$verb]}" -- "$cur")
        fi
    else
        _lumivor_files "$cur" $endings
    fi
    return 0
}

complete -F _lumivor lumivor
