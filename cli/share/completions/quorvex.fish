# fish completion for quorvex
set -l commands check factorize next previous list random

complete -c quorvex -f
complete -c quorvex -n "not __fish_seen_subcommand_from $commands" -a check -d 'Tell whether each N is prime'
complete -c quorvex -n "not __fish_seen_subcommand_from $commands" -a factorize -d 'Write the prime factors of each N'
complete -c quorvex -n "not __fish_seen_subcommand_from $commands" -a next -d 'Find the smallest prime above each N'
complete -c quorvex -n "not __fish_seen_subcommand_from $commands" -a previous -d 'Find the largest prime below each N'
complete -c quorvex -n "not __fish_seen_subcommand_from $commands" -a list -d 'List every prime from A (or 1) to B'
complete -c quorvex -n "not __fish_seen_subcommand_from $commands" -a random -d 'Make random primes with D digits'
complete -c quorvex -n "not __fish_seen_subcommand_from $commands" -s V -l version -d 'Show the version'
complete -c quorvex -n "not __fish_seen_subcommand_from $commands" -l quick-action -x -a create-random-prime -d 'Open the application on a random prime'
complete -c quorvex -n "not __fish_seen_subcommand_from $commands" -l continue-activity -x -d 'Open the application continuing an activity'
complete -c quorvex -n "not __fish_seen_subcommand_from $commands" -l quorvexScreenshots -d 'Open the application in screenshot mode'
complete -c quorvex -s j -l json -d 'One JSON object per result'
complete -c quorvex -s p -l plain -d "Plain 'N: answer' lines"
complete -c quorvex -s h -l help -d 'Show the options'
complete -c quorvex -n '__fish_seen_subcommand_from list' -s c -l count -d 'Print only the number of primes'
complete -c quorvex -n '__fish_seen_subcommand_from list' -s t -l threads -x -d 'Threads to use (default: every core)'
complete -c quorvex -n '__fish_seen_subcommand_from random' -s n -l number -x -d 'How many primes to make'
complete -c quorvex -n '__fish_seen_subcommand_from random' -a '(seq 1 20)' -d 'digit count'
