# zsh_complete.zsh FPATH_DIR LINE: types LINE in an interactive zsh with the completions of
# FPATH_DIR, lists the completions there and prints that listing. No waiting on time: each step
# waits for the output that ends the one before.
setopt extendedglob
zmodload zsh/zpty
zpty z 'zsh -f -i'
zpty -w z "PROMPT='READY> '; fpath=($1 \$fpath); autoload -Uz compinit; compinit -u -D"
zpty -w z "zstyle ':completion:*' list-separator '::'; LISTMAX=0; unsetopt zle_bracketed_paste 2>/dev/null"
zpty -w z "huewick-list() { zle list-choices; zle -R; zle -M END-OF-LIST }; zle -N huewick-list; bindkey -e; bindkey '^X^L' huewick-list"
local line out
# Typed ahead of the prompt, a line may be dropped: wait for the prompt after the set-up.
zpty -w z 'print SET-UP-DONE'
while zpty -r z line; do [[ $line == SET-UP-DONE* ]] && break; done
zpty -r z line '*READY> *'
zpty -w -n z "$2"$'\C-x\C-l'
zpty -r z out '*END-OF-LIST*'
zpty -d z
# Drop terminal escapes and carriage returns; keep the listing's words.
out=${out//$'\e'\[[0-9;?]#[A-Za-z]/}
out=${out//$'\r'/}
print -r -- "${out%%END-OF-LIST*}"
