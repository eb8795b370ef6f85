#!/usr/bin/env bash
# Builds the programs and writes a PNG of every window and every navigation node, over a generated
# championship, into build/shots/. Runs under a virtual X server, so it works without a desktop.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
scorvane_install_deps

export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
cmake --preset release >/dev/null
cmake --build build/release -j4 --target scorvane_shots

out="$PWD/build/shots"
rm -rf "$out"
mkdir -p "$out"
QT_QPA_PLATFORM=xcb QT_QPA_PLATFORMTHEME= LC_ALL=C.UTF-8 \
    xvfb-run -a -s "-screen 0 1600x1200x24" build/release/app/scorvane_shots "$out"
echo "Pictures in $out:"
ls "$out"/*.png | wc -l
# The nodes that still show "This page is currently not available", and why.
cat "$out/placeholders.txt"
