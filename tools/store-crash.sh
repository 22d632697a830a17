#!/usr/bin/env bash
# tools/store-crash.sh [KILLS] [BUILD_DIR]: kills a process that keeps saving
# the store KILLS times (default 1000) at random moments and checks both files
# after every kill (the test command runs the same check with 100 kills).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kills=${1:-1000}
dir=${2:-$root/build}
cmake --build "$dir" --target core_store_crash_test
DROVIX_STORE_KILLS=$kills "$dir/interface/core/core_store_crash_test"
