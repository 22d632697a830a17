#!/usr/bin/env bash
# build-sanitize.sh [DIR]: the sanitizer build (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, fuzzer coverage in every library), with the
# tests and the fuzz targets. tools/test.sh and fuzz/run.sh share it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$root/build-asan}
CC=clang CXX=clang++ "$root/tools/build.sh" "$dir" -DCMAKE_BUILD_TYPE=Debug -DDROVIX_SANITIZE=ON -DDROVIX_FUZZ=ON \
  -DDROVIX_BUILD_BENCHMARKS=OFF
