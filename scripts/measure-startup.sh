#!/bin/sh
# Prints start-to-mapped-window times of `huewick --preview-window` and of gpick on a virtual X
# server, Huewick's resident memory after start, and the same with 1,000 saved palettes
# (start, and opening the Saved tab). Figures only; nothing here passes or fails.
# Usage: scripts/measure-startup.sh [path/to/huewick] [repetitions]
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
app=${1:-$here/build-ui/src/ui/huewick}
reps=${2:-7}
display=:97
tmp=$(mktemp -d)
trap 'kill $xvfb_pid 2>/dev/null || true; rm -rf "$tmp"' EXIT
Xvfb $display -screen 0 1280x900x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=$display QT_QPA_PLATFORM=xcb
export HOME=$tmp/home XDG_CONFIG_HOME=$tmp/home/config XDG_RUNTIME_DIR=$tmp/run
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset DBUS_SESSION_BUS_ADDRESS
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

now_ms() { date +%s%3N; }
# xdotool's own --sync polls only twice a second; poll every 5 ms instead.
wait_window() {
    for _ in $(seq 4000); do
        w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1) && [ -n "$w" ] && { echo "$w"; return; }
        sleep 0.005
    done
}
rss_kib() { awk '/^VmRSS/ {print $2}' "/proc/$1/status"; }
median() { sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }

# One run: start the program, wait until its window maps, print milliseconds and RSS after 1 s.
# $1 window name pattern, rest: the command.
run_once() {
    pattern=$1; shift
    t0=$(now_ms)
    "$@" </dev/null >/dev/null 2>&1 &
    pid=$!
    win=$(wait_window "$pattern")
    t1=$(now_ms)
    sleep 1
    rss=$(rss_kib $pid)
    echo "$((t1 - t0)) $rss $win $pid"
}

stop() { kill "$1" 2>/dev/null || true; wait "$1" 2>/dev/null || true; }

measure() { # label data-home pattern command...
    label=$1; data=$2; pattern=$3; shift 3
    : >"$tmp/times"; : >"$tmp/rss"
    for _ in $(seq "$reps"); do
        set -- "$@"
        out=$(XDG_DATA_HOME=$data run_once "$pattern" "$@")
        echo "$out" | awk '{print $1}' >>"$tmp/times"
        echo "$out" | awk '{print $2}' >>"$tmp/rss"
        stop "$(echo "$out" | awk '{print $4}')"
        sleep 0.3
    done
    printf '%-34s start-to-map median %5s ms (runs: %s)   RSS median %6.1f MiB\n' "$label" \
        "$(median <"$tmp/times")" "$(tr '\n' ' ' <"$tmp/times")" "$(median <"$tmp/rss" | awk '{print $1/1024}')"
}

mkdir -p "$tmp/empty" "$tmp/full/Huewick"
python3 - "$tmp/full/Huewick/saved-palettes.json" <<'PY'
import json, sys, uuid
palettes = []
for i in range(1000):
    colors = [{"id": f"tone.{c}", "name": f"Color {c}", "detail": None,
               "color": {"red": (i % 256) / 255, "green": c / 60, "blue": 0.5, "alpha": 1}} for c in range(60)]
    for c in colors:
        del c["detail"]
    palettes.append({"id": str(uuid.UUID(int=i + 1)).upper(), "name": f"Palette {i}",
                     "createdAt": "2025-03-04T09:41:00Z",
                     "source": {"red": (i % 256) / 255, "green": 0.4, "blue": 0.6, "alpha": 1}, "colors": colors})
json.dump(palettes, open(sys.argv[1], "w"), indent=2, sort_keys=True)
PY

echo "Machine: $(nproc) CPUs, $(uname -r); $reps runs each; Xvfb 1280x900x24"
measure "huewick --preview-window" "$tmp/empty" "^Huewick Preview$" "$app" --preview-window
if command -v gpick >/dev/null; then
    measure "gpick" "$tmp/empty" "[Gg]pick" gpick
else
    echo "gpick: not installed (apt-get install gpick)"
fi
measure "huewick, 1,000 saved palettes" "$tmp/full" "^Huewick Preview$" "$app" --preview-window

# Opening the Saved tab: click its segment and time until the next repaint has settled, by
# watching the window's pixels change. Reported with the RSS afterwards.
saved_tab() { # data-home
    XDG_DATA_HOME=$1 "$app" --preview-window </dev/null >/dev/null 2>&1 &
    pid=$!
    win=$(wait_window "^Huewick Preview$")
    sleep 1
    before=$(import -window "$win" -crop 448x200+0+330 rgb:- | md5sum)
    t0=$(now_ms)
    xdotool mousemove --window "$win" 375 200 click 1
    while [ "$(import -window "$win" -crop 448x200+0+330 rgb:- | md5sum)" = "$before" ]; do :; done
    t1=$(now_ms)
    sleep 0.5
    echo "$((t1 - t0)) $(rss_kib $pid)"
    stop $pid
}
for label in empty full; do
    : >"$tmp/t"; : >"$tmp/r"
    for _ in $(seq "$reps"); do
        out=$(saved_tab "$tmp/$label")
        echo "$out" | awk '{print $1}' >>"$tmp/t"; echo "$out" | awk '{print $2}' >>"$tmp/r"
    done
    printf 'open Saved tab (%-5s)               click-to-repaint median %4s ms (runs: %s)   RSS after %6.1f MiB\n' "$label" \
        "$(median <"$tmp/t")" "$(tr '\n' ' ' <"$tmp/t")" "$(median <"$tmp/r" | awk '{print $1/1024}')"
done
