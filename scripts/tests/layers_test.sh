#!/usr/bin/env bash
# Runs scripts/layers.sh on small trees of its own: a tree whose includes keep the floors passes, every
# include planted up or across a floor (of the top, of the model rooms, inside views/ and link/) fails,
# in a git checkout and in a plain folder alike, and a tree without a file to read never passes.
set -uo pipefail
script="$(cd "$(dirname "$0")/.." && pwd)/layers.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

# A tree with one file in each folder named, each including the headers it is given.
# tree <folder> <file>=<include>,<include> ...
tree() {
    local root="$1"
    shift
    rm -rf "$root"
    mkdir -p "$root/scripts"
    cp "$script" "$root/scripts/layers.sh"
    local entry file includes include
    for entry in "$@"; do
        file="${entry%%=*}"
        includes="${entry#*=}"
        mkdir -p "$root/$(dirname "$file")"
        : >"$root/$file"
        IFS=',' read -r -a list <<<"$includes"
        for include in "${list[@]}"; do
            [ -n "$include" ] && echo "#include \"$include\"" >>"$root/$file"
        done
        echo "int x;" >>"$root/$file"
    done
}

# The includes that keep the floors: down inside views/ and link/, down from them to the floors below.
KEPT=(
    "platform/text/a.h="
    "model/records/a.h=platform/text/a.h"
    "model/competition/a.h=model/records/a.h"
    "views/sodwriter.h=model/competition/a.h"
    "views/data/a.h=model/records/a.h"
    "views/rtf/a.h=views/data/a.h"
    "views/lists/a.h=views/rtf/a.h,views/data/a.h"
    "views/qt/a.h=views/lists/a.h,ui/a.h"
    "views/pages/a.h=views/sodwriter.h"
    "views/tests/a.cpp=views/sodwriter.h"
    "ui/a.h=model/competition/a.h"
    "link/remotelink.h=platform/text/a.h"
    "link/rollart/a.h=platform/text/a.h"
    "link/model/a.h=link/remotelink.h"
    "link/dataserver/a.h=model/competition/a.h"
    "link/dataserver/tests/harness.cpp=link/model/a.h"
    "link/windows/a.h=link/dataserver/a.h,link/rollart/a.h,ui/a.h"
    "app/a.cpp=views/qt/a.h,link/windows/a.h"
)

# expect <what> <wanted status: 0 or fail> <folder> [<text the report must hold>]
expect() {
    local what="$1" wanted="$2" root="$3" text="${4:-}" output status
    output="$("$root/scripts/layers.sh" 2>&1)"
    status=$?
    if { [ "$wanted" = 0 ] && [ "$status" -ne 0 ]; } || { [ "$wanted" = fail ] && [ "$status" -eq 0 ]; } ||
        { [ -n "$text" ] && [[ "$output" != *"$text"* ]]; }; then
        echo "FAIL: $what: status $status, wanted $wanted${text:+, and a report naming: $text}" >&2
        echo "$output" | sed 's/^/    /' >&2
        failures=$((failures + 1))
    fi
}

# The line the report gives a plant <file>=<include>.
refusal() {
    echo "${1%%=*}:1: includes \"${1#*=}\""
}

# Makes the folder a checkout that tracks all its files.
as_checkout() {
    git -C "$1" init -q && git -C "$1" add -A &&
        git -C "$1" -c user.name=t -c user.email=t@t commit -qm tree
}

# The include lines are judged alike however the files were found: every plant in a plain folder, and a
# few in a checkout, where git names the files.
PLANTS=(
    "views/data/up.h=views/rtf/a.h"
    "views/rtf/up.h=views/lists/a.h"
    "views/lists/up.h=views/qt/a.h"
    "views/data/up.h=views/sodwriter.h"
    "views/qt/up.h=views/pages/a.h"
    "views/pages/up.h=views/qt/a.h"
    "views/sodwriter2.h=views/data/a.h"
    "views/tests/up.cpp=views/rtf/a.h"
    "link/remotelink2.h=link/model/a.h"
    "link/remotelink2.h=link/rollart/a.h"
    "link/rollart/up.h=link/remotelink.h"
    "link/model/up.h=link/dataserver/a.h"
    "link/dataserver/up.h=link/windows/a.h"
    "views/qt/across.h=link/windows/a.h"
    "link/model/across.h=views/data/a.h"
    "ui/up.h=views/data/a.h"
    "model/records/up.h=model/competition/a.h"
)

root="$work/plain"
tree "$root" "${KEPT[@]}"
expect "plain folder: the floors kept" 0 "$root"
for plant in "${PLANTS[@]}"; do
    tree "$root" "${KEPT[@]}" "$plant"
    expect "plain folder: $plant" fail "$root" "$(refusal "$plant")"
done
tree "$root"
expect "plain folder: no file at all" fail "$root" "found no C++ file"

if command -v git >/dev/null 2>&1; then
    root="$work/git"
    tree "$root" "${KEPT[@]}"
    as_checkout "$root"
    expect "checkout: the floors kept" 0 "$root"
    for plant in "${PLANTS[0]}" "${PLANTS[12]}"; do
        tree "$root" "${KEPT[@]}" "$plant"
        as_checkout "$root"
        expect "checkout: $plant" fail "$root" "$(refusal "$plant")"
    done
    tree "$root"
    git -C "$root" init -q
    expect "checkout: no file at all" fail "$root" "found no C++ file"
    # A checkout that tracks nothing yet is read as a plain folder: the plant is still seen.
    tree "$root" "${KEPT[@]}" "${PLANTS[0]}"
    git -C "$root" init -q
    expect "checkout that tracks no file" fail "$root" "$(refusal "${PLANTS[0]}")"
else
    echo "git is missing: the cases in a checkout are not run"
fi

[ "$failures" -eq 0 ] || exit 1
echo "layers.sh: every case as wanted"
