# bash completion for quorvex
_quorvex() {
    local cur prev command word
    cur=${COMP_WORDS[COMP_CWORD]}
    prev=${COMP_WORDS[COMP_CWORD - 1]}
    local commands='check factorize next previous list random'
    local formats='-j --json -p --plain -h --help'
    # What the full-screen application takes, without a command.
    local launch='--quick-action --continue-activity --quorvexScreenshots'

    for word in "${COMP_WORDS[@]:1:COMP_CWORD-1}"; do
        case $word in
        --) return ;;
        check | factorize | next | previous | list | random)
            command=$word
            break
            ;;
        esac
    done

    case $command in
    '')
        if [[ $prev == --quick-action ]]; then
            mapfile -t COMPREPLY < <(compgen -W create-random-prime -- "$cur")
        elif [[ $prev == --continue-activity ]]; then
            return
        elif [[ $cur == -* ]]; then
            mapfile -t COMPREPLY < <(compgen -W "$formats -V --version $launch" -- "$cur")
        else
            mapfile -t COMPREPLY < <(compgen -W "$commands" -- "$cur")
        fi
        ;;
    list)
        [[ $cur == -* ]] && mapfile -t COMPREPLY < <(compgen -W "$formats -c --count -t --threads --" -- "$cur")
        ;;
    random)
        [[ $prev == -n || $prev == --number ]] && return
        if [[ $cur == -* ]]; then
            mapfile -t COMPREPLY < <(compgen -W "$formats -n --number" -- "$cur")
        else
            mapfile -t COMPREPLY < <(compgen -W "$(seq 1 20)" -- "$cur")
        fi
        ;;
    *)
        [[ $cur == -* ]] && mapfile -t COMPREPLY < <(compgen -W "$formats --" -- "$cur")
        ;;
    esac
}
complete -F _quorvex quorvex
