#!/usr/bin/env bash
# bench/build-time.sh [BUILD_DIR...]: where a build's and a test run's time
# went, read from ninja's log and CTest's cost data. Meant for a build folder
# that was built once from scratch (ninja keeps the newest entry per output;
# an incremental build mixes runs).
#
#   step        wall time of the step, CPU seconds, how many
#   compile     objects compiled (tests' own sources, QML code generation and
#               the rest shown apart)
#   link        programs and libraries linked
#   tests       CTest's recorded time per test program, summed, and the slowest
set -euo pipefail
[ $# -gt 0 ] || set -- build
for dir in "$@"; do
  log="$dir/.ninja_log"
  [ -f "$log" ] || { echo "$dir: no .ninja_log" >&2; continue; }
  echo "## $dir"
  # Which outputs are links, from the build file's rules.
  links=$(mktemp)
  grep -ohE '^build [^:]+: (CXX|C)_(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY)_LINKER' "$dir/build.ninja" \
    | sed -E 's/^build ([^:]+): .*_(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY)_LINKER/\2 \1/' >"$links"
  awk -v OFS='\t' -v links="$links" '
    BEGIN { while ((getline line < links) > 0) { split(line, f, " "); linkKind[f[2]] = f[1] } }
    FNR == 1 { next }                                 # "# ninja log v5"
    { start[$4] = $1; end[$4] = $2; hash[$4] = $5 }   # the newest entry per output wins
    END {
      first = -1; last = 0
      for (o in start) {
        s = start[o]; e = end[o]; d = (e - s) / 1000
        step = s "|" e "|" hash[o]                    # a step with several outputs counts once
        if (step in seen) continue
        seen[step] = 1
        if (first < 0 || s < first) first = s
        if (e > last) last = e
        if (o ~ /\.(o|obj)$/) {
          kind = "compile: other"
          if (o ~ /_test\.dir\/|_test_support\.dir\/|_test_main\.dir\//) kind = "compile: tests"
          if (o ~ /qmlcache|qmltyperegistration|qrc_|\.rcc\//) kind = "compile: QML code generation"
          if (o ~ /mocs_compilation|_autogen\//) kind = "compile: moc"
          n[kind]++; cpu[kind] += d; n["compile (all)"]++; cpu["compile (all)"] += d
        } else if (o in linkKind && linkKind[o] != "EXECUTABLE") {
          n["link: libraries"]++; cpu["link: libraries"] += d
        } else if (o in linkKind) {
          n["link: programs"]++; cpu["link: programs"] += d
        } else {
          n["generate (moc, qmlcachegen, artwork, ...)"]++; cpu["generate (moc, qmlcachegen, artwork, ...)"] += d
        }
        if (d > slow_d[5]) {                          # keep the five slowest steps
          i = 5; while (i > 1 && d > slow_d[i-1]) { slow_d[i] = slow_d[i-1]; slow_o[i] = slow_o[i-1]; i-- }
          slow_d[i] = d; slow_o[i] = o
        }
      }
      printf "%-46s %9s %9s %6s\n", "step", "wall min", "CPU s", "count"
      printf "%-46s %9.1f %9s %6s\n", "whole build", (last - first) / 60000, "", ""
      for (k in n) printf "%-46s %9s %9.0f %6d\n", k, "", cpu[k], n[k] | "sort"
      close("sort")
      print "slowest steps:"
      for (i = 1; i <= 5; i++) if (slow_o[i] != "") printf "  %7.1f s  %s\n", slow_d[i], slow_o[i]
    }' "$log"
  rm -f "$links"
  cost="$dir/Testing/Temporary/CTestCostData.txt"
  if [ -f "$cost" ]; then
    awk '
      /^---/ { exit }
      NF >= 3 { total += $3; t[$1] = $3; n++ }
      END {
        printf "tests: %d programs, %.1f min of test time (summed; ctest -j divides the wall time)\n", n, total / 60
        for (k in t) printf "  %7.1f s  %s\n", t[k], k | "sort -rn | head -5"
      }' "$cost"
  fi
  echo
done
