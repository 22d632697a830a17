#!/usr/bin/env bash
# fuzz/run.sh [SECONDS] [TARGET...]: runs each fuzz target for SECONDS
# (default 10), two at a time. The targets live in the sanitizer build
# (build-asan/, built by tools/build-sanitize.sh when missing or stale). The
# corpus of each target grows in build-asan/corpus/NAME (seeded from the test
# fixtures); inputs that crash are kept in build-asan/findings/NAME/. Exits
# non-zero when any target found something.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-10}
shift || true
dir="$root/build-asan"

# Configures and builds what is missing or stale; nothing when the test
# command has just built it.
"$root/tools/build-sanitize.sh" "$dir" >/dev/null

if [ $# -gt 0 ]; then targets="$*"; else targets=$(cat "$dir/fuzz/targets.txt" | tr ';' ' '); fi

run_one() {
  local name=$1 seconds=$2 dir=$3
  local corpus="$dir/corpus/$name" findings="$dir/findings/$name" log="$dir/logs/$name.log"
  mkdir -p "$corpus" "$findings" "$dir/logs"
  for seed in $(cat "$dir/fuzz/seeds/$name.txt"); do cp -f "$seed" "$corpus/seed-$(basename "$seed")"; done
  # A target's own input size limit, where files of its kind run larger.
  local length=()
  if [ -f "$dir/fuzz/seeds/$name.max_len" ]; then length=(-max_len="$(cat "$dir/fuzz/seeds/$name.max_len")"); fi
  # Leaks are reported by the sanitizer build of the tests; here only crashes,
  # hangs and undefined behaviour count. A hang is a run of 30 s: on a busy
  # machine a fast input can be kept off the processor for several seconds.
  if ASAN_OPTIONS=detect_leaks=0 "$dir/fuzz/fuzz_$name" "${length[@]}" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$findings/" "$corpus" >"$log" 2>&1; then
    printf '%-18s ok    %12s runs\n' "$name" "$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")"
  else
    printf '%-18s FOUND something: %s\n' "$name" "$log"
    grep -m1 -E 'ERROR|runtime error|deadly signal|timeout' "$log" || true
    return 1
  fi
}
export -f run_one

printf '%s\n' $targets | xargs -P 2 -I{} bash -c 'run_one "$@"' _ {} "$seconds" "$dir"
