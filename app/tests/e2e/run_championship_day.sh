#!/bin/sh
# Runs the championship day on a display of its own; exit status 77 (skipped) where no X server
# can be started here.
# usage: run_championship_day.sh <scorvane> <screenshot folder>
#
# The X server picks a free display itself (-displayfd) and names it once it takes connections. A
# server started and killed just before to see whether one can start at all (as xvfb-run -a would
# need) is still ending when the next one takes the same number, and its end removes the new one's
# socket: the program then cannot reach the display.
if ! command -v Xvfb >/dev/null 2>&1; then
    echo "SKIP: Xvfb is missing (package xvfb)"
    exit 77
fi
if [ ! -x /usr/bin/python3 ]; then
    echo "SKIP: /usr/bin/python3 is missing"
    exit 77
fi
work=$(mktemp -d) || exit 1
server=""
end_server() {
    if [ -n "$server" ]; then
        kill "$server" 2>/dev/null
        wait "$server" 2>/dev/null
    fi
    rm -rf "$work"
}
trap end_server EXIT
trap 'exit 143' TERM INT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
server=$!
# The number comes when the server takes connections; a server that cannot start ends at once.
tries=0
while [ ! -s "$work/display" ]; do
    if ! kill -0 "$server" 2>/dev/null || [ $tries -ge 300 ]; then
        echo "SKIP: Xvfb cannot start here:"
        cat "$work/xvfb.log"
        exit 77
    fi
    tries=$((tries + 1))
    sleep 0.1
done
DISPLAY=":$(tr -d '\n' <"$work/display")"
export DISPLAY
unset XAUTHORITY
# The program runs under xcb, not offscreen: real windows, real keystrokes.
unset QT_QPA_PLATFORM
/usr/bin/python3 "$(dirname "$0")/championship_day.py" --program "$1" --shots "$2"
