#!/usr/bin/env bash
# tools/package.sh [BUILD_DIR]: installs what is missing, builds, and makes
# the Debian package BUILD_DIR/tazzle_VERSION_ARCH.deb (default build/).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$root/build}
"$root/tools/install-packages.sh"
"$root/tools/build.sh" "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo
(cd "$dir" && cpack -G DEB)
ls "$dir"/tazzle_*.deb
