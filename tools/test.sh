#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite: once in a
# normal build and once built with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-packages.sh"

run_suite() {
  local dir=$1
  "$root/tools/test-session.sh" ctest --test-dir "$dir" --output-on-failure --timeout 600
}

"$root/tools/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
run_suite "$root/build"

"$root/tools/build.sh" "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DDROVIX_SANITIZE=ON -DDROVIX_BUILD_BENCHMARKS=OFF
# Leak reports from the GUI stack's caches are not ours; everything else aborts the test.
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 run_suite "$root/build-asan"

# Every parser of outside or stored data, fuzzed briefly, so an input that
# crashed one once stays caught (fuzz/run.sh SECONDS runs them for longer).
"$root/fuzz/run.sh" 10
