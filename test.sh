#!/usr/bin/env bash
# Installs what is missing, builds the test preset (sanitizers on) and runs every test through CTest.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh
scorvane_install_deps
jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset test
cmake --build --preset test -j "$jobs"
ctest --preset test -j "$jobs"
