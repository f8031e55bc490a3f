#!/usr/bin/env bash
# Runs every fuzz target of a clang build for a while, side by side, each on its own corpus
# (seeded from the game's own documents), and prints how many inputs each one tried.
#   tools/fuzz/run-fuzz.sh [BUILD_DIR] [SECONDS] [JOBS]
set -u
build=${1:-build-fuzz}
seconds=${2:-60}
jobs=${3:-2}
root=$(cd "$(dirname "$0")/../.." && pwd)
# FUZZ_TARGETS="fuzz_map fuzz_catalog" runs only those.
targets=(${FUZZ_TARGETS:-fuzz_wire_client fuzz_wire_server fuzz_map fuzz_catalog fuzz_item_models fuzz_object_table fuzz_remote_config fuzz_saved_game})

seed() {
  local dir=$1
  shift
  mkdir -p "$dir"
  for f in "$@"; do cp -n "$f" "$dir/" 2>/dev/null; done
}

run_one() {
  local t=$1 corpus="$build/fuzz-corpus/$1" log="$build/fuzz-logs/$1.log"
  case $t in
    fuzz_map) seed "$corpus" "$root"/assets/maps/*.json ;;
    fuzz_catalog | fuzz_item_models) seed "$corpus" "$root/assets/catalog.json" ;;
    fuzz_object_table) seed "$corpus" "$root/assets/templates/map_objects.json" ;;
    fuzz_remote_config) seed "$corpus" "$root"/tools/fuzz/seeds/remote_config*.json ;;
    fuzz_saved_game) seed "$corpus" "$root"/tools/fuzz/seeds/saved_game*.json ;;
    *) mkdir -p "$corpus" ;;
  esac
  BF_ASSETS="$root/assets" "$build/bin/$t" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$build/fuzz-logs/$t-" "$corpus" >"$log" 2>&1
  local rc=$?
  local runs
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$')
  if [ $rc -eq 0 ]; then
    echo "$t: ${runs:-?} inputs in ${seconds} s, no crash"
  else
    echo "$t: FAILED after ${runs:-?} inputs (exit $rc), see $log"
  fi
  return $rc
}

mkdir -p "$build/fuzz-logs"
status=0
for t in "${targets[@]}"; do
  if [ ! -x "$build/bin/$t" ]; then
    echo "$t: not built (needs clang; run make fuzz)"
    status=1
    continue
  fi
  run_one "$t" >"$build/fuzz-logs/$t.result" &
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 1; done
done
wait
for t in "${targets[@]}"; do
  [ -f "$build/fuzz-logs/$t.result" ] || continue
  cat "$build/fuzz-logs/$t.result"
  grep -q FAILED "$build/fuzz-logs/$t.result" && status=1
  rm -f "$build/fuzz-logs/$t.result"
done
exit $status
