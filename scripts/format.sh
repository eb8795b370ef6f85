#!/usr/bin/env bash
# Formats every C++ file of the repository by .clang-format, or with --check only says which files do
# not match it and fails (as .ci/run does).
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null 2>&1; then
    echo "clang-format is missing: apt-get install clang-format" >&2
    exit 1
fi
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--check" ]; then
    if ! clang-format --dry-run --Werror "${files[@]}" 2>/dev/null; then
        echo "These files do not match .clang-format (scripts/format.sh formats them):" >&2
        for f in "${files[@]}"; do
            clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || echo "  $f" >&2
        done
        exit 1
    fi
    exit 0
fi
clang-format -i "${files[@]}"
