#!/usr/bin/env bash
# Installs what is missing, builds, and starts 啵啵鲸.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-packages.sh"
"$root/tools/build.sh" "$root/build" -DDROVIX_BUILD_TESTS=OFF -DDROVIX_BUILD_BENCHMARKS=OFF
exec "$root/build/tazzle"
