#!/usr/bin/env bash
# Runs every benchmark of a release build and prints the figures, each a ratio to a baseline
# measured in the same run, followed by the machine they came from.
#
#   bash bench/run.sh build-bench
#
# The figures also go to <build>/bench-results.txt, Google Benchmark's own tables to
# <build>/bench-detail.txt.
set -euo pipefail

build=${1:-build-bench}
if [[ ! -x "$build/bench/bench_zoneio" || ! -x "$build/bench/bench_keys" || ! -x "$build/bench/bench_zoneviews" ||
      ! -x "$build/bench/bench_screenkeys" ||
      ! -x "$build/bench/bench_terminal" || ! -x "$build/bench/bench_world" ]]; then
  echo "run.sh: no benchmarks in $build/bench; build with -DQUELMAR_BENCH=ON -DCMAKE_BUILD_TYPE=Release" >&2
  exit 2
fi
vim=${VIM_BINARY:-/usr/bin/vim}
nano=${NANO_BINARY:-/usr/bin/nano}
results="$build/bench-results.txt"
export QUELMAR_BENCH_DETAIL="$build/bench-detail.txt"
: >"$QUELMAR_BENCH_DETAIL"

compiler=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt" 2>/dev/null | head -n 1)
model=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)
{
  echo "Quelmar benchmarks, $(date -u '+%Y-%m-%d %H:%M UTC')"
  echo "Machine: ${model:-unknown CPU}, $(nproc) CPUs; $(uname -sr); $("${compiler:-c++}" --version 2>/dev/null | head -n 1)"
  echo
  "$build/bench/bench_zoneio"
  echo
  "$build/bench/bench_keys"
  echo
  "$build/bench/bench_zoneviews"
  echo
  "$build/bench/bench_screenkeys"
  echo
  "$build/bench/bench_terminal" "$build/quelmar" "$vim" "$nano"
  echo
  "$build/bench/bench_world" "$build/quelmar"
} | tee "$results"
echo
echo "(figures saved in $results; Google Benchmark tables in $QUELMAR_BENCH_DETAIL)"
