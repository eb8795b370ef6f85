#!/bin/sh
# Runs the championship day on a display of its own; exit status 77 (skipped) where no X server
# can be started here.
# usage: run_championship_day.sh <scorvane> <screenshot folder>
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "SKIP: xvfb-run is missing (package xvfb)"
    exit 77
fi
if [ ! -x /usr/bin/python3 ]; then
    echo "SKIP: /usr/bin/python3 is missing"
    exit 77
fi
if ! xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" true >/dev/null 2>&1; then
    echo "SKIP: Xvfb cannot start here"
    exit 77
fi
# The program runs under xcb, not offscreen: real windows, real keystrokes.
unset QT_QPA_PLATFORM
exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
    /usr/bin/python3 "$(dirname "$0")/championship_day.py" --program "$1" --shots "$2"
