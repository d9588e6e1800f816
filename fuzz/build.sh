#!/usr/bin/env bash
# Builds the zone file fuzz target with clang's libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer: fuzz/build.sh [BUILD_DIR] (default build-fuzz), giving
# BUILD_DIR/zone_fuzz. It is a CMake build of its own (-DQUELMAR_FUZZ=ON) in which only the
# target and the libraries it links are built (fuzz/CMakeLists.txt): the zone model and the
# ground floor.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${1:-$root/build-fuzz}"
cxx="${CXX_FUZZ:-clang++}"

cmake -S "$root" -B "$out" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
  -DQUELMAR_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build "$out" --target zone_fuzz -j "${JOBS:-$(nproc)}" >/dev/null
echo "built $out/zone_fuzz"
