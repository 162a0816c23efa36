#!/bin/sh
# Where a start goes, in figures that machine load does not change: for the bare Qt window
# (bench/startup/barewindow.cpp) and `huewick --preview-window`, each ended right after its first
# painted frame by the preloaded probe, the instructions executed (valgrind's callgrind, the
# whole process), the dynamic loader's relocations (LD_DEBUG=statistics), the shared libraries
# loaded, and the heaviest shared objects of the callgrind profile.
# Usage: [BEFORE=older/huewick] scripts/profile-startup.sh [path/to/build/src/ui/huewick] [extra huewick options]
# With BEFORE, that build is profiled too.
# Needs: valgrind, Xvfb (xvfb), xdpyinfo (x11-utils). Callgrind outputs stay in $PROFILE_DIR.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
app=$(realpath "${1:-$here/build-ui/src/ui/huewick}")
[ $# -gt 0 ] && shift
missing=
for tool in dbus-daemon:dbus valgrind:valgrind callgrind_annotate:valgrind Xvfb:xvfb xdpyinfo:x11-utils; do
    command -v "${tool%%:*}" >/dev/null || missing="$missing ${tool#*:}"
done
[ -z "$missing" ] || { echo "profile-startup.sh needs:$missing (apt-get install$missing)" >&2; exit 1; }
build=$(cd "$(dirname "$app")/../.." && pwd)
cmake --build "$build" --target startup-bench >/dev/null
bare=$build/bench/huewick-bare-window
probe=$build/bench/libhuewick-firstpaint-probe.so
out=${PROFILE_DIR:-$(mktemp -d)}
mkdir -p "$out"

tmp=$(mktemp -d)
. "$(dirname "$0")/private-session.sh"
export FIRSTPAINT_QUIT=1

profile() { # name command...
    name=$1; shift
    LD_PRELOAD=$probe LD_DEBUG=statistics LD_DEBUG_OUTPUT=$tmp/ld-$name "$@" </dev/null >/dev/null 2>&1 || true
    relocs=$(cat "$tmp"/ld-"$name".* | awk '/number of relocations:/ {r += $NF} END {print r}')
    fixups=$(cat "$tmp"/ld-"$name".* | awk '/relocations from cache:|relative relocations/ {r += $NF} END {print r}')
    rm -f "$tmp"/ld-"$name".*
    libs=$(ldd "$1" | wc -l)
    # A file per thread: callgrind.NAME-01 is the main thread (the one the first frame waits on).
    rm -f "$out/callgrind.$name"-*
    LD_PRELOAD=$probe valgrind --tool=callgrind --separate-threads=yes --callgrind-out-file="$out/callgrind.$name" \
        "$@" </dev/null >/dev/null 2>"$tmp/vg-$name" || true
    ir=$(awk 'FNR == 1 {seen = 0} /^summary:|^totals:/ && !seen {s += $2; seen = 1} END {print s}' "$out/callgrind.$name"-*)
    main=$(awk '/^summary:|^totals:/ {print $2; exit}' "$out/callgrind.$name-01")
    printf '%-28s instructions %6.1f M (main thread %5.1f M)   relocations %6s (+%s relative/cached)   shared libraries %s\n' \
        "$name" "$(awk -v i="$ir" 'BEGIN {print i / 1e6}')" "$(awk -v i="$main" 'BEGIN {print i / 1e6}')" \
        "$relocs" "$fixups" "$libs"
}
profile bare "$bare"
profile bare-text "$bare" --text
profile huewick "$app" --preview-window "$@"
[ -z "${BEFORE:-}" ] || profile before "$(realpath "$BEFORE")" --preview-window "$@"
for name in bare huewick ${BEFORE:+before}; do
    echo "--- $name: instructions per shared object on the main thread (M)"
    callgrind_annotate --inclusive=no "$out/callgrind.$name-01" 2>/dev/null |
        awk '/^ *[0-9,]+ .*:/ {gsub(",", "", $1); split($NF, a, ":"); obj = a[1]; sub(/.*\[/, "", obj); sub(/\].*/, "", obj); s[obj] += $1}
             END {for (o in s) printf "%8.1f %s\n", s[o] / 1e6, o}' | sort -rn | head -14
done
echo "callgrind outputs in $out"
