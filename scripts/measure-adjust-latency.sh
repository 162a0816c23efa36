#!/bin/sh
# The Adjust view's latency: from a pointer motion on a slider to the painted panel, p50 and p95
# over a drag across the whole track (hue, chroma, lightness), at scale 1 and 2, beside typing a
# colour into the header (what the field's Return does) to its first painted frame. Runs the real
# panel (bench/adjust/adjustlatency.cpp) on a private virtual X server. Figures only; nothing here
# passes or fails.
# Usage: scripts/measure-adjust-latency.sh [build folder] [--tab studio|themes|saved]
# Needs: Xvfb (xvfb), xdpyinfo (x11-utils), dbus.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build}
[ $# -gt 0 ] && shift
cmake --build "$build" --target huewick-adjust-latency >/dev/null
probe=$build/bench/huewick-adjust-latency
tmp=$(mktemp -d)
XVFB_SCREEN=1920x1600x24
. "$here/scripts/private-session.sh"
for scale in 1 2; do
    QT_SCALE_FACTOR=$scale "$probe" "$@"
    echo
done
