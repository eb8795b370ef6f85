#!/usr/bin/env bash
# Keeps the layers in order: refuses an #include "..." that reaches from a module up to a higher floor or
# across to another module of its own floor, naming the file, its line and the include. A module's tests,
# fuzz targets and test support beside it count as the module. .ci/run calls it.
#
# It reads the files git tracks; outside a git checkout it finds the files below the modules' folders
# itself. It fails when it has read no file at all: a check that looked at nothing has kept nothing.
set -euo pipefail
cd "$(dirname "$0")/.."

# The floors, lowest first. A module may include itself and every module on a floor below it; the
# modules of one floor stand side by side and never include each other.
FLOORS=(
    "platform/text"
    "platform/sys"
    "platform/save"
    "platform/net platform/xls"
    "model/text model/records"
    "model/file model/scoring model/draw model/registers"
    "model/competition"
    "model/bench model/fuzz"
    "clubabbrev"
    "ui"
    "forms views link abbreviations launcher"
    "app"
)

# The floors inside a module of the floors above, "module: lowest | ... | highest". Between two of its
# folders an include follows these floors; towards anything outside the module, its folders all stand
# where the module stands. A module's own files (those in no folder named here) are named by the module.
#
# views: the judges'-form script (views itself) and the containers (data) at the ground, the rich text
# on them, the contents of the lists on the rich text, and on top the lists on screen and paper (qt)
# beside the judges'-forms dialog (pages), which reaches only the script below it.
# link: the line protocol (link itself) beside the RollArt database, which needs nothing of the
# protocol; the controller's model on the protocol; the data-interface server (whose harness drives a
# championship through the model); the windows of them all on top.
INNER_FLOORS=(
    "views: views views/data | views/rtf | views/lists | views/qt views/pages"
    "link: link link/rollart | link/model | link/dataserver | link/windows"
)

floors=""
for i in "${!FLOORS[@]}"; do
    for module in ${FLOORS[$i]}; do
        floors+="$module=$i "
    done
done
inner=""
for entry in "${INNER_FLOORS[@]}"; do
    outer="${entry%%:*}"
    IFS='|' read -r -a levels <<<"${entry#*:}"
    for i in "${!levels[@]}"; do
        for module in ${levels[$i]}; do
            inner+="$module=$outer=$i "
        done
    done
done

mapfile -t files < <(git ls-files '*.cpp' '*.h' 2>/dev/null || true)
if [ "${#files[@]}" -eq 0 ]; then
    # Not a git checkout (an unpacked archive, a copy): the files below the top folders of the modules.
    mapfile -t roots < <(printf '%s\n' ${FLOORS[@]} | sed 's|/.*||' | sort -u)
    present=()
    for root in "${roots[@]}"; do
        [ -d "$root" ] && present+=("$root")
    done
    if [ "${#present[@]}" -gt 0 ]; then
        mapfile -t files < <(find "${present[@]}" -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
    fi
fi
if [ "${#files[@]}" -eq 0 ]; then
    echo "scripts/layers.sh: found no C++ file to check in $(pwd)" >&2
    exit 1
fi

status=0
awk -v floors="$floors" -v inner="$inner" '
BEGIN {
    n = split(floors, pairs, " ")
    for (i = 1; i <= n; i++) {
        split(pairs[i], kv, "=")
        floorOf[kv[1]] = kv[2]
    }
    n = split(inner, triples, " ")
    for (i = 1; i <= n; i++) {
        split(triples[i], kv, "=")
        outerOf[kv[1]] = kv[2]
        innerFloorOf[kv[1]] = kv[3]
        floorOf[kv[1]] = floorOf[kv[2]]
    }
}
# The module a path lies in: the longest module that is the path or a folder above it; "" for none.
function moduleOf(path,    m, best) {
    best = ""
    for (m in floorOf) {
        if ((path == m || index(path, m "/") == 1) && length(m) > length(best)) {
            best = m
        }
    }
    return best
}
FNR == 1 {
    read++
    from = moduleOf(FILENAME)
}
from != "" && /^[[:space:]]*#[[:space:]]*include[[:space:]]*"/ {
    target = $0
    sub(/^[^"]*"/, "", target)
    sub(/".*/, "", target)
    to = moduleOf(target)
    if (to == "" || from == to) {
        next
    }
    # Two folders of one module follow its own floors; anything else the floors of the modules.
    if (from in outerOf && to in outerOf && outerOf[from] == outerOf[to]) {
        a = innerFloorOf[from] + 0
        b = innerFloorOf[to] + 0
    } else {
        a = floorOf[from] + 0
        b = floorOf[to] + 0
    }
    if (b > a) {
        printf "%s:%s: includes \"%s\": %s lies above %s\n", FILENAME, FNR, target, to, from
        bad = 1
    } else if (a == b) {
        printf "%s:%s: includes \"%s\": %s stands beside %s on one floor\n", FILENAME, FNR, target, to, from
        bad = 1
    }
}
END {
    if (read == 0) {
        print "scripts/layers.sh: read none of the files to check" > "/dev/stderr"
        exit 2
    }
    exit bad ? 1 : 0
}
' "${files[@]}" || status=$?
if [ "$status" -eq 1 ]; then
    echo "scripts/layers.sh: the includes above break the order of the layers" >&2
    exit 1
elif [ "$status" -ne 0 ]; then
    echo "scripts/layers.sh: the check did not run to its end" >&2
    exit "$status"
fi
