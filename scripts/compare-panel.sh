#!/bin/sh
# Shows whether two builds draw the panel alike, pixel for pixel: runs each
# `huewick --preview-window` on the same virtual X server and screenshots the Studio, Themes and
# Saved workspaces (Saved empty and with a few saved palettes), copy marks shown and the Studio
# scrolled to its end, at scale 1 and at scale 2, then
# prints the differing pixels of each pair (0 everywhere: the same panel). Shots and difference
# images stay in $COMPARE_DIR (default: a new folder, printed at the end).
# Usage: [SCALES="1 1.5 2"] scripts/compare-panel.sh path/to/reference/huewick path/to/new/huewick
# Needs: Xvfb (xvfb), xdotool, xdpyinfo (x11-utils), import and compare (imagemagick), dbus.
set -eu
[ $# -eq 2 ] || { echo "usage: $0 reference-huewick new-huewick" >&2; exit 2; }
reference=$(realpath "$1")
candidate=$(realpath "$2")
out=${COMPARE_DIR:-$(mktemp -d)}
mkdir -p "$out"
tmp=$(mktemp -d)
# A large screen, so the panel at scale 2 (896x1360) fits whole.
XVFB_SCREEN=1920x1600x24
. "$(dirname "$0")/private-session.sh"

mkdir -p "$tmp/saved/Huewick"
cat >"$tmp/saved/Huewick/saved-palettes.json" <<'JSON'
[
  {"id": "00000000-0000-0000-0000-000000000001", "name": "Harbour at dusk",
   "createdAt": "2025-03-04T09:41:00Z", "source": {"red": 0.431, "green": 0.337, "blue": 0.812, "alpha": 1},
   "colors": [{"id": "a", "name": "Violet", "color": {"red": 0.431, "green": 0.337, "blue": 0.812, "alpha": 1}},
              {"id": "b", "name": "Sand", "color": {"red": 0.9, "green": 0.8, "blue": 0.6, "alpha": 1}}]},
  {"id": "00000000-0000-0000-0000-000000000002", "name": "A palette with a rather long name that is cut",
   "createdAt": "2024-11-30T18:05:00Z", "source": {"red": 0.1, "green": 0.6, "blue": 0.4, "alpha": 1},
   "colors": [{"id": "c", "name": "Green", "color": {"red": 0.1, "green": 0.6, "blue": 0.4, "alpha": 1}}]}
]
JSON
mkdir -p "$tmp/empty"

# Logical to device pixels (the scale may be fractional).
px() { awk -v v="$1" -v s="$2" 'BEGIN {printf "%d", v * s}'; }

wait_window() {
    for _ in $(seq 2000); do
        w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1) && [ -n "$w" ] && { echo "$w"; return; }
        sleep 0.01
    done
    return 1
}

# $1 binary, $2 label, $3 scale, $4 data home, rest: workspaces to shoot (studio themes saved)
shoot() {
    bin=$1 label=$2 scale=$3 data=$4; shift 4
    QT_SCALE_FACTOR=$scale XDG_DATA_HOME=$data "$bin" --preview-window </dev/null >/dev/null 2>&1 &
    pid=$!
    win=$(wait_window "^Huewick Preview$")
    sleep 1.2
    for workspace in "$@"; do
        if [ "$workspace" = bottom ]; then
            # The Studio scrolled to its end (the tonal scale).
            xdotool mousemove --window "$win" $(px 224 $scale) $(px 400 $scale) click --repeat 40 --delay 15 5
            xdotool mousemove 1900 1590
            sleep 0.9
            import -window "$win" "$out/$label-$workspace.png"
            continue
        fi
        if [ "$workspace" = copied ]; then
            # A click on the header's swatch, then one on the first Studio swatch: the header's copy
            # mark has gone when the shot is taken, the swatch's shows.
            xdotool mousemove --window "$win" $(px 70 $scale) $(px 80 $scale) click 1
            sleep 0.5
            xdotool mousemove --window "$win" $(px 118 $scale) $(px 293 $scale) click 1
            xdotool mousemove 1900 1590
            sleep 0.5
            import -window "$win" "$out/$label-$workspace.png"
            continue
        fi
        case $workspace in
        studio) x=72 ;;
        themes) x=224 ;;
        saved) x=375 ;;
        esac
        # Segment centres in logical pixels; the pointer moves away so no hover shows.
        xdotool mousemove --window "$win" $(px $x $scale) $(px ${PICKER_Y:-184} $scale) click 1
        xdotool mousemove 1900 1590
        sleep 0.9
        import -window "$win" "$out/$label-$workspace.png"
    done
    kill $pid 2>/dev/null || true
    wait $pid 2>/dev/null || true
}

for scale in ${SCALES:-1 2}; do
    for side in reference candidate; do
        eval bin=\$$side
        shoot "$bin" "$side-x$scale" $scale "$tmp/empty" studio themes saved studio copied bottom
        shoot "$bin" "$side-x$scale-rows" $scale "$tmp/saved" saved
    done
done

differ=0
for shot in "$out"/reference-*.png; do
    name=${shot#"$out"/reference-}
    other=$out/candidate-$name
    pixels=$(compare -metric AE "$shot" "$other" "$out/diff-$name" 2>&1 >/dev/null || true)
    printf '%-22s %s differing pixels\n' "${name%.png}" "$pixels"
    [ "$pixels" = 0 ] || differ=1
done
echo "shots in $out"
[ "$differ" = 0 ] && echo "the same panel" || echo "the panels differ"
