#!/usr/bin/env bash
# Builds the benchmarks in a release configuration (build/bench) and runs them:
#   model_calc_bench  every result of a 96-competitor competition
#   model_file_bench  loading and saving its file, beside one raw read and one durable write (flush and
#                     rename) of the same bytes, in a folder with a long name, and those bytes saved in
#                     place under a journal (SaveInPlace, with x_floor: its time over the durable write's);
#                     run a second time with an allocator that gives every large block back to the system
#                     when it is freed, so that a save that asks for fresh memory shows its page faults
#                     ("faults") on any machine
# Arguments go to each benchmark program, for example --benchmark_filter=LoadSave or
# --benchmark_repetitions=5. Ends with scripts/bench_http.sh when that script is there and executable.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
scorvane_install_deps
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DSCORVANE_BENCH=ON >/dev/null
cmake --build build/bench -j "$jobs" --target model_calc_bench model_file_bench
for bench in model_calc_bench model_file_bench; do
    echo
    echo "== $bench"
    "build/bench/model/bench/$bench" "$@"
done
echo
echo "== model_file_bench, large blocks given back when freed"
GLIBC_TUNABLES=glibc.malloc.mmap_threshold=131072 build/bench/model/bench/model_file_bench "$@"
if [ -x scripts/bench_http.sh ]; then
    echo
    echo "== scripts/bench_http.sh"
    scripts/bench_http.sh
fi
