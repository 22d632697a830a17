#!/usr/bin/env bash
# Saves a PNG of every window and dialog, with a sample state and loopback
# quotes, into BUILD_DIR/gallery (default build/gallery), then lists them.
#   bash tools/ui-gallery.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
[ -f "$build/build.ninja" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
ninja -C "$build" tazzle-e2e drovix-ui-gallery
out="$build/gallery"
rm -rf "$out"
mkdir -p "$out"
bash tools/test-session.sh "$build/tools/drovix-ui-gallery" "$out" "$build/tools/tazzle-e2e"
echo "gallery: $(ls "$out" | wc -l) pictures in $out"
