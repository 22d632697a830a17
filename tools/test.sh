#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite: once in an
# optimised build (gcc) and once in a sanitizer build (clang, AddressSanitizer
# and UndefinedBehaviorSanitizer), whose libraries also carry the fuzzers'
# coverage so that the fuzz targets link in the same build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-packages.sh"

started=$SECONDS
step() { printf '== %-34s %5d s\n' "$1" $((SECONDS - started)); started=$SECONDS; }

run_suite() {
  local dir=$1
  # Two at a time: test programs that show windows get a display of their own
  # (tools/own-display.sh); those that share the session bus or the keyring
  # take a resource lock.
  "$root/tools/test-session.sh" ctest --test-dir "$dir" --output-on-failure --timeout 600 -j2
}

"$root/tools/build.sh" "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
step "optimised build"
run_suite "$root/build"
step "optimised tests"

"$root/tools/build-sanitize.sh" "$root/build-asan"
step "sanitizer build (with fuzz targets)"
# Leak reports from the GUI stack's caches are not ours; everything else aborts the test.
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 run_suite "$root/build-asan"
step "sanitizer tests"

# Every parser of outside or stored data, fuzzed briefly, so an input that
# crashed one once stays caught (fuzz/run.sh SECONDS runs them for longer).
"$root/fuzz/run.sh" 10
step "fuzz smoke"
