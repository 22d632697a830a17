#!/usr/bin/env bash
# soak.sh [BUILD_DIR] [MINUTES]: the program for MINUTES (default 60) under
# the display of tools/test-session.sh, as it runs all day: the pet animating,
# quotes polled every 3 s and flash news every minute from a loopback service
# whose answers keep changing, the compact popover shown and hidden every 5 s.
# Resident memory is sampled every minute into BUILD_DIR/soak.csv and drawn in
# BUILD_DIR/soak.png; the last line says how much it grew after the first ten
# minutes (the goal: under 5 MB).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "${1:-build}")
minutes=${2:-60}
csv="$build/soak.csv"
rm -f "$csv"
FOOTPRINT_SERIES="$csv" FOOTPRINT_SERIES_EVERY=60 FOOTPRINT_POPOVER=1 \
  FOOTPRINT_OPENS=0 bash "$here/footprint.sh" "$build" $((minutes * 60)) robot
awk -F, 'NR > 1 { printf "%s,%s\n", $1 / 60, $2 }' "$csv" | sed '1i minute,rss_mb' >"$build/soak-minutes.csv"
python3 "$here/plot_series.py" "$build/soak-minutes.csv" "$build/soak.png" "RSS MB"
awk -F, 'NR > 1 { if ($1 >= 10 && base == "") base = $2; last = $2 }
         END { if (base == "") print "too short: no sample after ten minutes"; else
               printf "growth after the first ten minutes: %.1f MB (%.1f -> %.1f MB)\n", last - base, base, last }' \
  "$build/soak-minutes.csv"
