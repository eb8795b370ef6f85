#!/usr/bin/env bash
# Builds the model, the remote link and the page models with ThreadSanitizer (build/tsan) and runs their
# tests under it. Any report of a data race, a lock taken in two orders or a thread leak fails the test
# program at once (halt_on_error, exitcode) and so this script. CI does not run it (it takes a while);
# run it before landing a change to the locks. Arguments go to every test program, for example
# --gtest_filter='*Judging*'. ThreadSanitizer's runtime comes with g++ (Debian libtsan2).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
scorvane_install_deps
jobs=${SCORVANE_JOBS:-4}
build=build/tsan

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSCORVANE_TESTS=ON -DSCORVANE_TSAN=ON \
    >/dev/null

programs=(
    model/model_text_tests model/model_records_tests model/model_file_tests model/model_scoring_tests
    model/model_draw_tests model/model_registers_tests model/model_competition_tests
    link/link_tests link/model/link_model_tests link/dataserver/link_dataserver_tests
    link/rollart/link_rollart_tests
    forms/forms_models_tests
)
targets=()
for program in "${programs[@]}"; do
    targets+=("$(basename "$program")")
done
cmake --build "$build" -j "$jobs" --target "${targets[@]}"

export TSAN_OPTIONS="halt_on_error=1:exitcode=66:second_deadlock_stack=1"
export QT_QPA_PLATFORM=offscreen
failed=()
for program in "${programs[@]}"; do
    echo "== $(basename "$program")"
    # Each program runs in its own build folder, as CTest runs it.
    if ! (cd "$build/$(dirname "$program")" && "./$(basename "$program")" --gtest_brief=1 "$@"); then
        failed+=("$(basename "$program")")
    fi
done
if [ "${#failed[@]}" -gt 0 ]; then
    echo "scripts/tsan.sh: failed under ThreadSanitizer: ${failed[*]}" >&2
    exit 1
fi
echo "scripts/tsan.sh: every test passed with no report"
