#!/bin/sh
# Runs the real panel (huewick --preview-window) on a virtual X server and saves the three
# workspaces as docs/screenshots/studio.png, themes.png and saved.png.
# Usage: scripts/screenshots.sh [path/to/huewick]   (default: build-ui/src/ui/huewick)
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
app=${1:-$here/build-ui/src/ui/huewick}
out=$here/docs/screenshots
mkdir -p "$out"
tmp=$(mktemp -d)
app_pid=
trap 'kill $app_pid $xvfb_pid 2>/dev/null || true; rm -rf "$tmp"' EXIT

# The server picks a free display and writes its number to fd 3.
Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp 3>"$tmp/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$tmp/display" ] && break; sleep 0.1; done
export DISPLAY=:$(head -n 1 "$tmp/display") QT_QPA_PLATFORM=xcb
export HOME=$tmp XDG_DATA_HOME=$tmp/data XDG_CONFIG_HOME=$tmp/config XDG_RUNTIME_DIR=$tmp/run
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset DBUS_SESSION_BUS_ADDRESS
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

"$app" --preview-window </dev/null >"$tmp/log" 2>&1 &
app_pid=$!
win=$(xdotool search --sync --name "^Huewick Preview$" | head -1)
sleep 1

shot() { import -window "$win" "$out/$1.png"; }
# The picker's segments sit in a row below the header; click them by their centres.
click() { xdotool mousemove --window "$win" "$1" "$2" click 1; sleep 0.6; }

shot studio
click 224 "${PICKER_Y:-184}"
shot themes
click 375 "${PICKER_Y:-184}"
shot saved
# Save + Install, so the Saved list shows a row.
click "${SAVE_X:-340}" "${SAVE_Y:-655}"
sleep 0.4
shot saved-row
echo "saved to $out"
