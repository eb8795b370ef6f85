#!/usr/bin/env bash
# Installs what is missing, builds the release programs and starts scorvane with the given options.
set -euo pipefail
cd "$(dirname "$0")"
. scripts/deps.sh
scorvane_install_deps
jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs"
exec ./build/release/app/scorvane "$@"
