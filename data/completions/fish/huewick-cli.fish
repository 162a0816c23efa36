# fish completion for huewick-cli: commands, options, --format values, saved palette ids.

# The saved palettes, as "id<tab>name, date" from `huewick-cli list`.
function __huewick_cli_ids
    set -l program (commandline -opc)[1]
    $program list 2>/dev/null | string replace -r '^(\S+)  (.*)  (\S+ \S+)  \S+ colors?$' '$1\t$2, $3'
end

set -l commands palette contrast parse adjust save list image settings install delete
complete -c huewick-cli -f
complete -c huewick-cli -n "not __fish_seen_subcommand_from $commands" -a palette -d 'Print the palette of a colour'
complete -c huewick-cli -n "not __fish_seen_subcommand_from $commands" -a contrast -d 'The contrast of a text colour on a background'
complete -c huewick-cli -n "not __fish_seen_subcommand_from $commands" -a parse -d 'Print colours as hex, CSS texts or channels'
complete -c huewick-cli -n "not __fish_seen_subcommand_from $commands" -a adjust -d 'A colour with its OKLCH channels set or changed'
complete -c huewick-cli -n "not __fish_seen_subcommand_from $commands" -a save -d 'Save the palette of a colour and install it'
complete -c huewick-cli -n "not __fish_seen_subcommand_from $commands" -a list -d 'The saved palettes, newest first'
complete -c huewick-cli -n "not __fish_seen_subcommand_from $commands" -a image -d 'The dominant colours of an image'
complete -c huewick-cli -n "not __fish_seen_subcommand_from $commands" -a settings -d 'List, get or set a setting'
complete -c huewick-cli -n "__fish_seen_subcommand_from settings; and not __fish_seen_subcommand_from list get set" -x -a 'list get set'
complete -c huewick-cli -n "__fish_seen_subcommand_from settings; and __fish_seen_subcommand_from get set; and not __fish_seen_subcommand_from shortcut start-at-login copy-format" -x -a 'shortcut start-at-login copy-format'
complete -c huewick-cli -n "__fish_seen_subcommand_from settings; and __fish_seen_subcommand_from set; and __fish_seen_subcommand_from start-at-login" -x -a 'on off'
complete -c huewick-cli -n "__fish_seen_subcommand_from settings; and __fish_seen_subcommand_from set; and __fish_seen_subcommand_from copy-format" -x -a 'hex rgb hsl oklch'
complete -c huewick-cli -n "not __fish_seen_subcommand_from $commands" -a install -d 'Install a saved palette as the Huewick colour list'
complete -c huewick-cli -n "not __fish_seen_subcommand_from $commands" -a delete -d 'Delete a saved palette'
complete -c huewick-cli -n "not __fish_seen_subcommand_from $commands" -l version -d 'Print the version'
complete -c huewick-cli -l help -d 'Print the usage'
complete -c huewick-cli -n "__fish_seen_subcommand_from palette" -l format -x -a 'json text css gpl tokens tailwind ase kde-colors gtk-css gtk3-css' -d 'Output format'
complete -c huewick-cli -n "__fish_seen_subcommand_from palette" -l appearance -x -a 'light dark' -d 'The theme of kde-colors, gtk-css and gtk3-css'
complete -c huewick-cli -n "__fish_seen_subcommand_from palette" -s o -l output -r -F -d 'Write the palette to a file'
complete -c huewick-cli -n "__fish_seen_subcommand_from palette" -l simulate -x -a 'protanopia deuteranopia tritanopia achromatopsia' -d 'Simulate a colour vision (TYPE[:SEVERITY])'
complete -c huewick-cli -n "__fish_seen_subcommand_from contrast list" -l format -x -a 'text json' -d 'Output format'
complete -c huewick-cli -n "__fish_seen_subcommand_from parse" -l format -x -a 'text json rgb hsl oklch' -d 'Output format'
complete -c huewick-cli -n "__fish_seen_subcommand_from adjust" -l format -x -a 'text json rgb hsl oklch' -d 'Output format'
complete -c huewick-cli -n "__fish_seen_subcommand_from adjust" -l lightness -x -d 'Lightness in per cent, or a change (+5%)'
complete -c huewick-cli -n "__fish_seen_subcommand_from adjust" -l chroma -x -d 'Chroma, or a change (-0.02)'
complete -c huewick-cli -n "__fish_seen_subcommand_from adjust" -l hue -x -d 'Hue in degrees, or a change (+30)'
complete -c huewick-cli -n "__fish_seen_subcommand_from adjust" -l alpha -x -d 'Alpha in per cent, or a change (-10%)'
complete -c huewick-cli -n "__fish_seen_subcommand_from image" -l format -x -a 'text json css gpl' -d 'Output format'
complete -c huewick-cli -n "__fish_seen_subcommand_from image" -l count -x -a '(seq 1 16)' -d 'At most this many colours'
complete -c huewick-cli -n "__fish_seen_subcommand_from image" -F
complete -c huewick-cli -n "__fish_seen_subcommand_from install delete" -a '(__huewick_cli_ids)'
