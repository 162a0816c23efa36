#!/bin/sh
# The cold `huewick --sample` start (no Huewick running): from exec to the loupe's first painted
# and flushed frame, beside the bare Qt window's first paint (bench/startup/barewindow.cpp), on a
# virtual X server without a tray and again with an XEmbed tray host (Debian's trayer, when
# installed). One or more huewick binaries are run interleaved with the bare window, the order
# turned each round, so that machine load falls on all alike. The first paint is measured inside
# the program by the preloaded probe (bench/startup/firstpaintprobe.cpp), counting only the
# loupe's window (FIRSTPAINT_CLASS), so that a panel or a tray icon painted before it is passed
# over. With PROFILE=1 it also counts each start's instructions to that frame (valgrind's
# callgrind, the whole process). Figures only; nothing here passes or fails.
# Usage: scripts/measure-sample-start.sh path/to/build/src/ui/huewick [other huewick...] [-n repetitions]
# The first binary must be in a CMake build tree: the bare window and the probe are built there.
# Needs: Xvfb (xvfb), xdpyinfo (x11-utils), dbus; trayer and valgrind are optional.
set -eu
reps=9
apps=
while [ $# -gt 0 ]; do
    case $1 in
    -n) reps=$2; shift 2 ;;
    *) apps="$apps $(realpath "$1")"; shift ;;
    esac
done
[ -n "$apps" ] || { echo "usage: $0 huewick [huewick...] [-n repetitions]" >&2; exit 2; }
missing=
for tool in dbus-daemon:dbus Xvfb:xvfb xdpyinfo:x11-utils; do
    command -v "${tool%%:*}" >/dev/null || missing="$missing ${tool#*:}"
done
[ -z "$missing" ] || { echo "measure-sample-start.sh needs:$missing (apt-get install$missing)" >&2; exit 1; }
set -- $apps
first_app=$1
build=$(cd "$(dirname "$1")/../.." && pwd)
[ -f "$build/CMakeCache.txt" ] || { echo "$1 is not in a CMake build tree" >&2; exit 1; }
cmake --build "$build" --target startup-bench >/dev/null
bare=$build/bench/huewick-bare-window
probe=$build/bench/libhuewick-firstpaint-probe.so

tmp=$(mktemp -d)
. "$(dirname "$0")/private-session.sh"
tray_pid=
trap '[ -z "$tray_pid" ] || kill $tray_pid 2>/dev/null; [ -z "$xvfb_pid" ] || kill $xvfb_pid 2>/dev/null; [ -z "$bus_pid" ] || kill $bus_pid 2>/dev/null; rm -rf "$tmp" 2>/dev/null || true' EXIT
mkdir -p "$tmp/empty"

median() { sort -n | awk '{a[NR]=$1} END {if (NR == 0) print "-"; else print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
# One start to its first frame ($1 the figures' file, $2 the class that counts or empty, rest the command).
paint_once() {
    file=$1 class=$2; shift 2
    t0=$(date +%s%N)
    FIRSTPAINT_CLASS=$class FIRSTPAINT_START_NS=$t0 FIRSTPAINT_QUIT=1 LD_PRELOAD=$probe XDG_DATA_HOME=$tmp/empty \
        timeout 20 "$@" </dev/null 2>&1 >/dev/null | awk '/^firstpaint / {print $2; exit}' >>"$file" || true
}
count_once() { # class command...: instructions (M) to the first frame
    class=$1; shift
    FIRSTPAINT_CLASS=$class FIRSTPAINT_QUIT=1 LD_PRELOAD=$probe XDG_DATA_HOME=$tmp/empty \
        valgrind --tool=callgrind --callgrind-out-file="$tmp/cg" "$@" </dev/null >/dev/null 2>&1 || true
    awk '/^summary:|^totals:/ {printf "%.1f", $2 / 1e6; exit}' "$tmp/cg"
}

measure() { # label
    n=0
    for app in $apps; do n=$((n + 1)); : >"$tmp/app$n"; done
    : >"$tmp/bare"
    # A first start activates the session bus's portal frontend; the timed ones find it running.
    paint_once /dev/null huewick::LoupeOverlay "$first_app" --sample
    for i in $(seq "$reps"); do
        count=$((n + 1))
        for k in $(seq 0 $n); do
            j=$(( (k + i) % count ))
            if [ $j -eq 0 ]; then
                paint_once "$tmp/bare" "" "$bare"
            else
                paint_once "$tmp/app$j" huewick::LoupeOverlay "$(echo $apps | cut -d' ' -f$j)" --sample
            fi
            sleep 0.1
        done
    done
    b=$(median <"$tmp/bare")
    printf '%s; load %s\n' "$label" "$(cut -d' ' -f1-3 /proc/loadavg)"
    printf '  %-52s first paint %6s ms   (runs: %s)\n' "bare Qt window" "$b" "$(tr '\n' ' ' <"$tmp/bare")"
    n=0
    for app in $apps; do
        n=$((n + 1))
        s=$(median <"$tmp/app$n")
        printf '  %-52s loupe %6s ms = bare %+6.1f ms   (runs: %s)\n' "$app --sample" "$s" \
            "$(awk -v s="$s" -v b="$b" 'BEGIN {print s - b}')" "$(tr '\n' ' ' <"$tmp/app$n")"
    done
    if [ "${PROFILE:-0}" = 1 ] && command -v valgrind >/dev/null; then
        printf '  instructions to the first frame: bare %s M' "$(count_once "" "$bare")"
        for app in $apps; do printf ', %s %s M' "$(basename "$app")" "$(count_once huewick::LoupeOverlay "$app" --sample)"; done
        echo
    fi
}

echo "Machine: $(nproc) CPUs, $(uname -r); $reps interleaved runs each; Xvfb ${XVFB_SCREEN:-1280x900x24}"
label="no tray (each huewick opens its loupe on a server without a tray)" measure
if command -v trayer >/dev/null; then
    trayer --edge top --align right --widthtype pixel --width 200 --heighttype pixel --height 28 >/dev/null 2>&1 &
    tray_pid=$!
    sleep 1
    label="with an XEmbed tray host (trayer)" measure
else
    echo "trayer not installed (apt-get install trayer): measured without a tray host only" >&2
fi
