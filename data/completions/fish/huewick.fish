# fish completion for huewick: its options.
complete -c huewick -f
complete -c huewick -l preview-window -d 'Also open the panel in an ordinary window'
complete -c huewick -l sample -d 'Pick a colour from the screen and copy it'
complete -c huewick -l autostart -d 'Wait for the system tray to appear first'
complete -c huewick -l help -d 'Print the usage and the options'
complete -c huewick -l version -d 'Print the version'
