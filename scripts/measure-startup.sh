#!/bin/sh
# Start-up and memory of `huewick --preview-window` beside the toolkit's floor (a bare Qt
# Widgets program showing one empty 448x680 window, bench/startup/barewindow.cpp) and gpick, run
# interleaved in one go on a virtual X server, so that machine load falls on all three alike.
# A second floor, the same window with one line of text (--text), shows what font discovery and
# one font engine add. Prints per program the median time from exec to the mapped window
# (polled, for all) and to the first painted and flushed frame (measured inside the Qt programs
# by a preloaded probe, bench/startup/firstpaintprobe.cpp), the resident memory 1 s after start,
# the ratios and differences to the bare window; then the same start with 1,000 saved palettes,
# opening the Saved tab, and `huewick --sample` to its first painted window. Figures only;
# nothing here passes or fails.
# Usage: [BEFORE=path/to/older/huewick] scripts/measure-startup.sh [path/to/build/src/ui/huewick] [repetitions]
# With BEFORE, that build runs too, interleaved with the others, so one run shows before and after.
# The bare window and the probe are built in the same build tree (target startup-bench).
# Needs: Xvfb (xvfb), xdotool, xdpyinfo (x11-utils), import (imagemagick); gpick is optional.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
app=$(realpath "${1:-$here/build-ui/src/ui/huewick}")
reps=${2:-11}
before=${BEFORE:+$(realpath "$BEFORE")}

missing=
for tool in dbus-daemon:dbus Xvfb:xvfb xdotool:xdotool xdpyinfo:x11-utils import:imagemagick python3:python3; do
    command -v "${tool%%:*}" >/dev/null || missing="$missing ${tool#*:}"
done
[ -z "$missing" ] || { echo "measure-startup.sh needs:$missing (apt-get install$missing)" >&2; exit 1; }
command -v gpick >/dev/null || echo "gpick not installed (apt-get install gpick): measuring without it" >&2
[ -x "$app" ] || { echo "no huewick at $app; build it first" >&2; exit 1; }
build=$(cd "$(dirname "$app")/../.." && pwd)
[ -f "$build/CMakeCache.txt" ] || { echo "$app is not in a CMake build tree" >&2; exit 1; }
cmake --build "$build" --target startup-bench >/dev/null
bare=$build/bench/huewick-bare-window
probe=$build/bench/libhuewick-firstpaint-probe.so

tmp=$(mktemp -d)
. "$(dirname "$0")/private-session.sh"

now_ns() { date +%s%N; }
# xdotool's own --sync polls only twice a second; poll every 5 ms instead.
wait_window() {
    for _ in $(seq 4000); do
        w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1) && [ -n "$w" ] && { echo "$w"; return; }
        sleep 0.005
    done
}
rss_kib() { awk '/^VmRSS/ {print $2}' "/proc/$1/status"; }
median() { sort -n | awk '{a[NR]=$1} END {if (NR == 0) print "-"; else print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
stop() { kill "$1" 2>/dev/null || true; wait "$1" 2>/dev/null || true; }

# One run: start the program, wait until its window maps, record the milliseconds to the map,
# the probe's first paint (Qt programs) and the RSS 1 s after start.
# $1 name for the figures, $2 data home, $3 window name pattern, $4 preload the probe (1/0), rest: the command.
run_once() {
    name=$1 data=$2 pattern=$3 preload=$4; shift 4
    : >"$tmp/err"
    t0=$(now_ns)
    if [ "$preload" = 1 ]; then
        XDG_DATA_HOME=$data FIRSTPAINT_START_NS=$t0 LD_PRELOAD=$probe "$@" </dev/null >/dev/null 2>"$tmp/err" &
    else
        XDG_DATA_HOME=$data "$@" </dev/null >/dev/null 2>"$tmp/err" &
    fi
    pid=$!
    wait_window "$pattern" >/dev/null
    t1=$(now_ns)
    sleep 1
    echo $(((t1 - t0) / 1000000)) >>"$tmp/$name.map"
    rss_kib $pid >>"$tmp/$name.rss"
    awk '/^firstpaint / {print $2; exit}' "$tmp/err" >>"$tmp/$name.paint"
    stop $pid
    sleep 0.2
}

mkdir -p "$tmp/empty" "$tmp/full/Huewick"
python3 - "$tmp/full/Huewick/saved-palettes.json" <<'PY'
import json, sys, uuid
palettes = []
for i in range(1000):
    colors = [{"id": f"tone.{c}", "name": f"Color {c}",
               "color": {"red": (i % 256) / 255, "green": c / 60, "blue": 0.5, "alpha": 1}} for c in range(60)]
    palettes.append({"id": str(uuid.UUID(int=i + 1)).upper(), "name": f"Palette {i}",
                     "createdAt": "2025-03-04T09:41:00Z",
                     "source": {"red": (i % 256) / 255, "green": 0.4, "blue": 0.6, "alpha": 1}, "colors": colors})
json.dump(palettes, open(sys.argv[1], "w"), indent=2, sort_keys=True)
PY

echo "Machine: $(nproc) CPUs, $(uname -r), load $(cut -d' ' -f1-3 /proc/loadavg); $reps interleaved runs each; Xvfb 1280x900x24"
# Interleaved, and the order turned each round, so that no program always runs first after a pause.
for i in $(seq "$reps"); do
    names="bare text huewick gpick full${before:+ before beforefull}"
    order=$(echo $names | awk -v i="$i" '{k = i % NF; for (j = 0; j < NF; j++) printf "%s ", $((j + k) % NF + 1)}')
    for name in $order; do
        case $name in
        bare) run_once bare "$tmp/empty" "^Bare Qt Window$" 1 "$bare" ;;
        text) run_once text "$tmp/empty" "^Bare Qt Window With Text$" 1 "$bare" --text ;;
        huewick) run_once huewick "$tmp/empty" "^Huewick Preview$" 1 "$app" --preview-window ;;
        gpick) command -v gpick >/dev/null && run_once gpick "$tmp/empty" "[Gg]pick" 0 gpick ;;
        full) run_once full "$tmp/full" "^Huewick Preview$" 1 "$app" --preview-window ;;
        before) run_once before "$tmp/empty" "^Huewick Preview$" 1 "$before" --preview-window ;;
        beforefull) run_once beforefull "$tmp/full" "^Huewick Preview$" 1 "$before" --preview-window ;;
        esac
    done
done

figure() { [ -s "$tmp/$1.$2" ] && median <"$tmp/$1.$2" || echo "-"; }
mib() { awk -v k="$1" 'BEGIN {if (k == "-") print "-"; else printf "%.1f", k / 1024}'; }
row() { # label name
    printf '%-36s map %5s ms   first paint %6s ms   RSS %6s MiB   (map runs: %s)\n' "$1" \
        "$(figure "$2" map)" "$(figure "$2" paint)" "$(mib "$(figure "$2" rss)")" "$(tr '\n' ' ' <"$tmp/$2.map" 2>/dev/null)"
}
row "bare Qt 6 Widgets window 448x680" bare
row "bare window with one line of text" text
row "huewick --preview-window" huewick
command -v gpick >/dev/null && row "gpick" gpick
row "huewick, 1,000 saved palettes" full
if [ -n "$before" ]; then
    row "before: huewick --preview-window" before
    row "before: huewick, 1,000 saved palettes" beforefull
fi
compare() { # label name
    awk -v l="$1" -v hm="$(figure "$2" map)" -v bm="$(figure bare map)" -v hp="$(figure "$2" paint)" \
        -v bp="$(figure bare paint)" -v hr="$(figure "$2" rss)" -v br="$(figure bare rss)" 'BEGIN {
        printf "%-36s map %.2fx (%+d ms)", l, hm / bm, hm - bm
        if (hp != "-" && bp != "-") printf "   first paint %.2fx (%+.1f ms)", hp / bp, hp - bp
        printf "   RSS %.2fx (%+.1f MiB)\n", hr / br, (hr - br) / 1024 }'
}
echo "against the bare window:"
compare "bare window with one line of text" text
compare "huewick --preview-window" huewick
command -v gpick >/dev/null && compare "gpick" gpick
compare "huewick, 1,000 saved palettes" full
if [ -n "$before" ]; then
    compare "before: huewick --preview-window" before
    compare "before: 1,000 saved palettes" beforefull
fi
command -v gpick >/dev/null && awk -v h="$(figure huewick map)" -v g="$(figure gpick map)" \
    -v hr="$(figure huewick rss)" -v gr="$(figure gpick rss)" \
    'BEGIN {printf "huewick against gpick:               map %.2fx   RSS %.2fx\n", h / g, hr / gr}'

# Opening the Saved tab: click its segment and time until the next repaint has settled, by
# watching the window's pixels change. Reported with the RSS afterwards.
saved_tab() { # data-home program
    XDG_DATA_HOME=$1 "$2" --preview-window </dev/null >/dev/null 2>&1 &
    pid=$!
    win=$(wait_window "^Huewick Preview$")
    sleep 1
    before=$(import -window "$win" -crop 448x200+0+330 rgb:- | md5sum)
    t0=$(now_ns)
    xdotool mousemove --window "$win" 375 "${PICKER_Y:-184}" click 1
    for _ in $(seq 500); do
        [ "$(import -window "$win" -crop 448x200+0+330 rgb:- | md5sum)" = "$before" ] || break
    done
    t1=$(now_ns)
    sleep 0.5
    echo "$(((t1 - t0) / 1000000)) $(rss_kib $pid)"
    stop $pid
}
for run in "empty $app" "full $app" ${before:+"empty $before" "full $before"}; do
    label=${run%% *} program=${run#* }
    : >"$tmp/t"; : >"$tmp/r"
    for _ in $(seq "$reps"); do
        out=$(saved_tab "$tmp/$label" "$program")
        echo "$out" | awk '{print $1}' >>"$tmp/t"; echo "$out" | awk '{print $2}' >>"$tmp/r"
    done
    r=$(median <"$tmp/r")
    [ "$program" = "$app" ] && who= || who="before: "
    printf '%sopen Saved tab (%-5s) click-to-repaint median %4s ms (runs: %s)  RSS after %6s MiB (%+.1f MiB against the bare window)\n' \
        "$who" "$label" "$(median <"$tmp/t")" "$(tr '\n' ' ' <"$tmp/t")" "$(mib "$r")" \
        "$(awk -v r="$r" -v b="$(figure bare rss)" 'BEGIN {print (r - b) / 1024}')"
done

# `huewick --sample` with no Huewick running: from exec to its first painted window, which ends
# it: the loupe (builds before the loupe came first painted the panel, as a window on this X
# server, which has no tray). scripts/measure-sample-start.sh measures it with a tray host too.
for program in "$app" $before; do
    : >"$tmp/sample.paint"
    for _ in $(seq "$reps"); do
        t0=$(now_ns)
        FIRSTPAINT_START_NS=$t0 FIRSTPAINT_QUIT=1 LD_PRELOAD=$probe XDG_DATA_HOME=$tmp/empty "$program" --sample \
            </dev/null 2>&1 >/dev/null | awk '/^firstpaint / {print $2}' >>"$tmp/sample.paint" || true
    done
    [ "$program" = "$app" ] && who= || who="before: "
    awk -v w="$who" -v s="$(figure sample paint)" -v b="$(figure bare paint)" \
        'BEGIN {printf "%shuewick --sample, first painted window %6s ms (%+.1f ms against the bare window first paint)\n", w, s, s - b}'
done
