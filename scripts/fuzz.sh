#!/usr/bin/env bash
# The native sanitizer build of the parsing code and its fuzz targets (fuzz/).
#
#   scripts/fuzz.sh [seconds] [target...]
#
# Builds build/native with clang (address and undefined-behaviour sanitizers, libFuzzer), then
# runs every target (or the ones named) for the given seconds each (default 30), side by side.
# Each starts from its seeds in fuzz/corpus/<target> (and data/ for the JSON target) and keeps
# what it finds new in build/native/corpus/<target>. A crash, a sanitizer report or a broken
# check fails the run; the reproducer is printed and kept in build/native/findings/.
# Run one input again: build/native/fuzz_<target> <file>.
# Exit status: 0 no finding, 1 a finding, 2 the native build failed (nothing was fuzzed).
set -euo pipefail
source "$(dirname "$0")/common.sh"

seconds=${1:-30}
[ $# -gt 0 ] && shift
NATIVE=$BUILD_DIR/native

# Called by scripts/test.sh after its set-up; on its own it sets up first.
[ -n "${VQ_TEST_NETNS:-}" ] || vq_setup

build_failed() {
  echo "fuzz: the native clang build failed; nothing was fuzzed"
  exit 2
}
cmake -S "$ROOT/fuzz" -B "$NATIVE" -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null || build_failed
cmake --build "$NATIVE" -j "$(nproc)" >"$NATIVE/build.log" 2>&1 || { cat "$NATIVE/build.log"; build_failed; }

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  mapfile -t targets <"$NATIVE/targets.txt"
fi

rm -rf "$NATIVE/findings" "$NATIVE/logs"
mkdir -p "$NATIVE/findings" "$NATIVE/logs"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

declare -A pids
for t in "${targets[@]}"; do
  mkdir -p "$NATIVE/corpus/$t"
  seeds=("$ROOT/fuzz/corpus/$t")
  if [ "$t" = json_document ]; then
    seeds+=("$ROOT/data")
  fi
  # The hard limit only stops a target that hangs outside libFuzzer's own clock.
  timeout --kill-after=10 $((seconds + 300)) "$NATIVE/fuzz_$t" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -max_len=8192 -print_final_stats=1 \
    -artifact_prefix="$NATIVE/findings/$t-" "$NATIVE/corpus/$t" "${seeds[@]}" \
    >"$NATIVE/logs/$t.log" 2>&1 &
  pids[$t]=$!
done

failed=()
for t in "${targets[@]}"; do
  if ! wait "${pids[$t]}"; then
    failed+=("$t")
  fi
done

for t in "${targets[@]}"; do
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$NATIVE/logs/$t.log" | grep -o '[0-9]*$' || true)
  printf 'fuzz %-16s %s inputs\n' "$t" "${runs:-?}"
done

if [ ${#failed[@]} -eq 0 ]; then
  echo "fuzz: no finding in ${#targets[@]} targets, ${seconds} s each"
  exit 0
fi
for t in "${failed[@]}"; do
  echo "==================== fuzz finding: $t ===================="
  tail -n 60 "$NATIVE/logs/$t.log"
  for f in "$NATIVE/findings/$t-"*; do
    [ -e "$f" ] || continue
    echo "-- reproducer $(basename "$f") ($(stat -c %s "$f") bytes), hex:"
    od -An -tx1 -v "$f" | head -n 64
    echo "-- base64: $(base64 -w0 "$f" | head -c 12000)"
    echo "-- again: printf '%s' '$(base64 -w0 "$f" | head -c 12000)' | base64 -d > x && $NATIVE/fuzz_$t x"
  done
done
echo "fuzz: findings in ${failed[*]}"
exit 1
