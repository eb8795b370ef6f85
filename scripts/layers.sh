#!/usr/bin/env bash
# Keeps the layers in order: refuses an #include "..." that reaches from a module up to a higher floor or
# across to another module of its own floor, naming the file, its line and the include. A module's tests,
# fuzz targets and test support beside it count as the module. .ci/run calls it.
set -euo pipefail
cd "$(dirname "$0")/.."

# The floors, lowest first. A module may include itself and every module on a floor below it; the
# modules of one floor stand side by side and never include each other.
FLOORS=(
    "platform/text"
    "platform/sys"
    "platform/net platform/xls"
    "model/text model/records"
    "model/file model/scoring model/draw"
    "model/registers"
    "model/competition"
    "model/bench model/fuzz"
    "clubabbrev"
    "ui"
    "forms views link abbreviations launcher"
    "app"
)

floors=""
for i in "${!FLOORS[@]}"; do
    for module in ${FLOORS[$i]}; do
        floors+="$module=$i "
    done
done

mapfile -t files < <(git ls-files '*.cpp' '*.h')
[ "${#files[@]}" -gt 0 ] || exit 0
grep -HnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "${files[@]}" | awk -v floors="$floors" '
BEGIN {
    n = split(floors, pairs, " ")
    for (i = 1; i <= n; i++) {
        split(pairs[i], kv, "=")
        floorOf[kv[1]] = kv[2]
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
{
    file = $0
    sub(/:.*/, "", file)
    line = $0
    sub(/^[^:]*:/, "", line)
    number = line
    sub(/:.*/, "", number)
    target = line
    sub(/^[^"]*"/, "", target)
    sub(/".*/, "", target)
    from = moduleOf(file)
    to = moduleOf(target)
    if (from == "" || to == "" || from == to) {
        next
    }
    if (floorOf[to] + 0 > floorOf[from] + 0) {
        printf "%s:%s: includes \"%s\": %s lies above %s\n", file, number, target, to, from
        bad = 1
    } else if (floorOf[to] == floorOf[from]) {
        printf "%s:%s: includes \"%s\": %s stands beside %s on one floor\n", file, number, target, to, from
        bad = 1
    }
}
END { exit bad ? 1 : 0 }
' || {
    echo "scripts/layers.sh: the includes above break the order of the layers" >&2
    exit 1
}
