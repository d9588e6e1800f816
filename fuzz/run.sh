#!/usr/bin/env bash
# Builds the zone file fuzz target and runs it for SECONDS (default 60) on a copy of the
# seed corpus: fuzz/run.sh [SECONDS]. The copy, the log and any input that failed stay in
# build-fuzz/ (BUILD_DIR overrides it). Exits non-zero when an input crashed, leaked, hung
# or broke the round trip.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
out="${BUILD_DIR:-$root/build-fuzz}"

"$root/fuzz/build.sh" "$out" >/dev/null

corpus="$out/corpus"
artifacts="$out/artifacts"
log="$out/fuzz.log"
rm -rf "$corpus" "$artifacts"
mkdir -p "$corpus" "$artifacts"
cp "$root"/fuzz/corpus/* "$corpus"/

start=$(date +%s)
status=0
"$out/zone_fuzz" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 -dict="$root/fuzz/zone.dict" -artifact_prefix="$artifacts/" \
  "$corpus" >"$log" 2>&1 || status=$?
elapsed=$(( $(date +%s) - start ))

runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
findings="$(find "$artifacts" -type f | wc -l)"
echo "zone fuzz: ${runs:-?} executions in ${elapsed} s, corpus $(find "$corpus" -type f | wc -l) inputs," \
  "$findings failing inputs (log: $log)"
if (( status != 0 || findings > 0 )); then
  grep -E 'zone round trip fault|ERROR|SUMMARY|runtime error|Test unit written' "$log" | head -20 >&2 || true
  echo "zone fuzz: FAILED (exit $status)" >&2
  exit $(( status != 0 ? status : 1 ))
fi
