#!/bin/bash
# Tries the tray panel under a window manager on a private X server, as a user would: starts the
# window manager (and its bar or tray), then huewick, clicks the tray icon, and prints where the
# panel opened, the work area and the docks; then clicks the bare desktop and prints whether the
# panel closed. Screenshots go to OUTDIR.
#
#   scripts/try-desktop.sh WM [SCALE] [OUTDIR]
#
# WM: fluxbox, icewm, i3 (with i3bar and its tray), openbox, xfwm4, metacity or marco (each of the
# last four with tint2 as its bar and tray). SCALE is QT_SCALE_FACTOR
# (default 1). XVFB_SCREEN sets the screen (default 1600x1000x24); HUEWICK the program
# (default build/src/ui/huewick).
set -u
wm=${1:?usage: try-desktop.sh fluxbox|icewm|i3|openbox|xfwm4|metacity|marco [SCALE] [OUTDIR]}
scale=${2:-1}
out=${3:-.}
here=$(cd "$(dirname "$0")/.." && pwd)
huewick=${HUEWICK:-$here/build/src/ui/huewick}
mkdir -p "$out"
tmp=$(mktemp -d)
XVFB_SCREEN=${XVFB_SCREEN:-1600x1000x24}
# shellcheck source=scripts/private-session.sh
source "$here/scripts/private-session.sh"
pids=()
trap 'kill "${pids[@]}" 2>/dev/null; [ -z "$xvfb_pid" ] || kill $xvfb_pid 2>/dev/null; [ -z "$bus_pid" ] || kill $bus_pid 2>/dev/null; rm -rf "$tmp"' EXIT

case $wm in
fluxbox) fluxbox >"$tmp/wm.log" 2>&1 & pids+=($!) ;;
icewm) icewm >"$tmp/wm.log" 2>&1 & pids+=($!) ;;
i3)
    xrandr --output screen --primary >/dev/null 2>&1
    # The first line tells i3 the file is in its version 4 format (else it converts it, and says so).
    cat >"$tmp/i3.conf" <<EOF
# i3 config file (v4)
font pango:monospace 10
bar {
    status_command i3status
    position bottom
}
EOF
    i3 -c "$tmp/i3.conf" >"$tmp/wm.log" 2>&1 & pids+=($!) ;;
openbox | xfwm4 | metacity | marco)
    "$wm" >"$tmp/wm.log" 2>&1 & pids+=($!)
    sleep 1
    tint2 >"$tmp/bar.log" 2>&1 & pids+=($!) ;;
*) echo "unknown window manager: $wm" >&2; exit 2 ;;
esac
sleep 2

QT_SCALE_FACTOR=$scale "$huewick" >"$tmp/app.log" 2>&1 </dev/null & pids+=($!)
# The tray icon: an embedded window of class huewick, small, somewhere in a bar.
icon=
for _ in $(seq 50); do
    icon=$(xwininfo -root -tree | grep '("huewick" "Huewick")' | grep -v '448x\|672x\|1344x' |
        awk '{ for (i = 1; i <= NF; i++) if ($i ~ /^[0-9]+x[0-9]+\+/) size = $i; pos = $NF; print size, pos; exit }')
    [ -n "$icon" ] && break
    sleep 0.2
done
echo "$wm at scale $scale, screen $XVFB_SCREEN"
[ -n "$icon" ] || { echo "no tray icon"; cat "$tmp/app.log"; exit 1; }
read -r size pos <<<"$icon"
w=${size%%x*}; h=${size#*x}; h=${h%%+*}
x=$(echo "$pos" | cut -d+ -f2); y=$(echo "$pos" | cut -d+ -f3)
echo "tray icon: ${w}x${h}+$x+$y"
sleep 1 # the icon is embedded; give the tray a moment to hand it its clicks
# The work area the window manager publishes, and the docks' struts.
echo "_NET_WORKAREA: $(xprop -root _NET_WORKAREA 2>/dev/null | cut -d= -f2)"
xwininfo -root -tree | grep -o '^ *0x[0-9a-f]*' | while read -r id; do
    strut=$(xprop -id "$id" _NET_WM_STRUT_PARTIAL 2>/dev/null | grep '=' | cut -d= -f2)
    [ -n "$strut" ] && echo "strut of $id:$strut"
done

panel_geometry() {
    xdotool search --onlyvisible --class huewick 2>/dev/null | while read -r id; do
        g=$(xwininfo -id "$id" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} /Width/ {w=$NF} /Height/ {h=$NF} END {print w "x" h "+" x "+" y}')
        case $g in 1x1* | 3x3* | "${w}x${h}"*) ;; *) echo "$g" ;; esac
    done | sort -u | awk -F'[x+]' '$1 > 100'
}

xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
sleep 1.5
echo "panel after the tray click: $(panel_geometry)"
import -window root "$out/$wm-scale$scale-open.png"
# The bare desktop: the top left quarter, away from bars and the panel.
xdotool mousemove 150 150 click 1
sleep 1
after=$(panel_geometry)
echo "panel after a click on the bare desktop: ${after:-closed}"
import -window root "$out/$wm-scale$scale-desktop-click.png"
