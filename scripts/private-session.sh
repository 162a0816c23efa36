# Sourced by the measuring scripts: a private X server and session bus for the programs they start,
# in the folder $tmp (which the caller made), torn down with it when the caller exits.
# After it: DISPLAY, QT_QPA_PLATFORM=xcb, DBUS_SESSION_BUS_ADDRESS, HOME, XDG_CONFIG_HOME,
# XDG_DATA_HOME and XDG_RUNTIME_DIR point into $tmp.
xvfb_pid=
bus_pid=
trap '[ -z "$xvfb_pid" ] || kill $xvfb_pid 2>/dev/null; [ -z "$bus_pid" ] || kill $bus_pid 2>/dev/null; rm -rf "$tmp"' EXIT
# -displayfd: the server picks a free display number and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1280x900x24}" -nolisten tcp 3>"$tmp/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.1; done
export DISPLAY=:$(head -1 "$tmp/display") QT_QPA_PLATFORM=xcb
export HOME=$tmp/home XDG_CONFIG_HOME=$tmp/home/config XDG_DATA_HOME=$tmp/data XDG_RUNTIME_DIR=$tmp/run
mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
# A session bus of its own, as a desktop has one (the single-instance check and Qt's theme use
# it); without one, libdbus would start a bus per X display that outlives the script.
dbus-daemon --session --fork --print-address=3 --print-pid=4 3>"$tmp/bus" 4>"$tmp/bus-pid"
bus_pid=$(cat "$tmp/bus-pid")
DBUS_SESSION_BUS_ADDRESS=$(cat "$tmp/bus")
export DBUS_SESSION_BUS_ADDRESS
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
