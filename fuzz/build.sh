#!/usr/bin/env bash
# Builds the zone file fuzz target with clang's libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer: fuzz/build.sh [BUILD_DIR] (default build-fuzz), giving
# BUILD_DIR/zone_fuzz. Only the zone reader and writer, the log and the console model go
# in; objects are rebuilt when their source or a header of the tree is newer.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="${1:-$root/build-fuzz}"
cxx="${CXX_FUZZ:-clang++}"
mkdir -p "$out/obj"

flags=(-std=c++20 -g -O1 -fno-omit-frame-pointer -Wall -Wextra
       -fsanitize=address,undefined -fno-sanitize-recover=undefined
       -I"$root/src" -I"$root/tests")
# The zone reader and writer, the log and the console model it shows a fatal end on (not
# the terminal backend, nor the counting operator new, which would stand in for the
# sanitizer's). They go into an archive, so only what the target uses is linked.
sources=("$root"/src/world/*.cpp "$root/tests/support/zoneroundtrip.cpp")
for src in "$root"/src/core/*.cpp; do
  case "$src" in */freeheap.cpp) ;; *) sources+=("$src") ;; esac
done

# An object older than its source, than any header or than this script is rebuilt.
newest="$( (find "$root/src" "$root/tests/support" -name '*.h' -printf '%T@\n'; stat -c %Y "$0") |
  sort -n | tail -1)"
newest="${newest%.*}"
objects=()
pids=()
for src in "${sources[@]}"; do
  rel="${src#"$root"/}"
  obj="$out/obj/${rel//\//_}.o"
  objects+=("$obj")
  if [[ -f "$obj" ]]; then
    obj_time="$(stat -c %Y "$obj")"
    src_time="$(stat -c %Y "$src")"
    if (( obj_time >= src_time )) && (( obj_time >= newest )); then continue; fi
  fi
  # The console model only shows the log of a fatal end, cell by cell; optimised and left
  # out of the coverage, it neither slows the target down much nor steers the fuzzer.
  extra=(-fsanitize=fuzzer-no-link)
  [[ "$rel" == src/console/* ]] && extra=(-O2)
  "$cxx" "${flags[@]}" "${extra[@]}" -c "$src" -o "$obj" &
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid"; done

rm -f "$out/zone.a"
ar rcs "$out/zone.a" "${objects[@]}"
"$cxx" "${flags[@]}" -fsanitize=fuzzer "$root/fuzz/zone_fuzz.cpp" "$out/zone.a" -o "$out/zone_fuzz"
echo "built $out/zone_fuzz"
