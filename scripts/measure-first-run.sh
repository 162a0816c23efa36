#!/usr/bin/env bash
# Times a new user's first `make run`: a fresh Debian 12 root (mmdebstrap, minbase) with git and
# make, a clone of this repository at REV, and `make run` from there until the Huewick window is
# mapped on a virtual X server of the host. Prints the seconds; nothing passes or fails.
# Needs root (chroot, bind mounts), mmdebstrap, Xvfb and xdotool on the host.
# Usage: sudo scripts/measure-first-run.sh [REV] [WORK_FOLDER]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
rev=${1:-HEAD}
work=${2:-$(mktemp -d /var/tmp/huewick-first-run.XXXXXX)}
mkdir -p "$work"
root=$work/root
mmdebstrap --variant=minbase --include=ca-certificates,git,make bookworm "$root" >"$work/mmdebstrap.log" 2>&1
for m in proc sys dev dev/pts; do mount --bind "/$m" "$root/$m"; done
mkdir -p "$root/tmp/.X11-unix"; mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
cleanup() {
    [[ -n ${run_pid:-} ]] && kill -- -"$run_pid" 2>/dev/null
    [[ -n ${xvfb_pid:-} ]] && kill "$xvfb_pid" 2>/dev/null
    for m in tmp/.X11-unix dev/pts dev sys proc; do umount -l "$root/$m" 2>/dev/null || true; done
}
trap cleanup EXIT
chroot "$root" apt-get update -qq
git clone -q "$here" "$root/root/huewick"
git -C "$root/root/huewick" checkout -q "$(git -C "$here" rev-parse "$rev")"
Xvfb -displayfd 5 -screen 0 1280x800x24 5>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 50); do [[ -s $work/display ]] && break; sleep 0.1; done
display=:$(cat "$work/display")
start=$(date +%s.%N)
setsid chroot "$root" bash -c "cd /root/huewick && DISPLAY=$display make run" >"$work/make-run.log" 2>&1 </dev/null &
run_pid=$!
timeout 1800 env DISPLAY="$display" xdotool search --sync --onlyvisible --name Huewick >/dev/null
end=$(date +%s.%N)
echo "first make run, to the mapped window: $(echo "$end - $start" | bc) s (log: $work/make-run.log)"
