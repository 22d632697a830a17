#!/usr/bin/env bash
# footprint.sh [BUILD_DIR] [SECONDS] [PET...]: the program's footprint while
# the pet animates and polls quotes every 3 s (and flash news) from a loopback
# server, once per pet (default: the robot, which only moves, and the
# capybara, which steps through framed actions). The pet is chosen by a store
# file written before start. Needs a display: run it under
# tools/test-session.sh (Xvfb) or on a desktop.
#
# For each pet:
# - start-up: from launch to the pet window's first drawn frame;
# - "compact": SECONDS of the untouched pet after a short warm-up: CPU of the
#   process itself (its own user+system time, so other load on the machine
#   does not count), wake-ups (voluntary context switches of all its threads,
#   per second; involuntary ones beside), PSS, the private part (anonymous
#   memory: heap, stacks, the QML engine's) and resident memory (mean, peak);
# - first and second opens of the panel (the pet expanded), the compact
#   popover and the settings window: milliseconds from the request to the
#   window's next drawn frame, each closed again after;
# - "after opens": the same SECONDS measured again once those windows were
#   opened and closed;
# - the libraries of the optional features mapped at each point (Qt Quick
#   Controls, Multimedia, PulseAudio, speech, Tesseract, Leptonica, OpenMP).
#
# FOOTPRINT_SERIES=FILE writes "second,rss_mb" to FILE every
# FOOTPRINT_SERIES_EVERY seconds (default 60) of the compact window; with a
# long window that is the soak run (bench/soak.sh). FOOTPRINT_OPENS=0 skips
# the opens and the second window.
#
# FOOTPRINT_POPOVER=1 shows the compact popover and hides it again, switching
# every 5 s through the measured window, as a pointer resting on the pet and
# leaving it would.
#
# FOOTPRINT_FAKETIME="2026-12-30 02:00:00" runs the program under libfaketime from
# that UTC instant on (a Wednesday morning in Shanghai and Hong Kong), so the
# quotes move during trading hours; each window then also counts how often
# the store file was replaced.
#
# FOOTPRINT_PROFILE=DIR also records a CPU profile of each compact window
# (perf, software clock, FOOTPRINT_PROFILE_HZ samples a second, default 999;
# FOOTPRINT_PROFILE_CALLGRAPH="--call-graph dwarf" unwinds code built without
# frame pointers) into DIR/PET.perf.data, or with
# FOOTPRINT_PROFILE_EVENT=sched:sched_wakeup which wake-ups the program caused, or with
# FOOTPRINT_PROFILE_WOKEN=1 what woke the program's own threads; FOOTPRINT_SMAPS=1 lists the
# mappings that hold the most resident memory at the window's end (FOOTPRINT_SMAPS_TOP of them,
# default 12).
#
# FOOTPRINT_WARMUP=SECONDS (default 5) waits that long before the first window: a framed pet
# decodes each frame the first time its action plays, so a warm-up of a few minutes measures
# the pet once every frame of its cycle is cached. FOOTPRINT_WRAPPER="COMMAND ARGS" runs the
# program under a tool (strace -f -o FILE, heaptrack -o FILE, ...); under FOOTPRINT_FAKETIME
# the tool runs inside faketime.
set -euo pipefail
build=$(realpath "${1:-build}")
seconds=${2:-60}
shift $(( $# < 2 ? $# : 2 ))
pets=("$@")
[ ${#pets[@]} -gt 0 ] || pets=(robot capy)
warmup=${FOOTPRINT_WARMUP:-5}
launcher="$build/tools/tazzle-e2e"
[ -x "$launcher" ] || { echo "no $launcher; build tazzle-e2e first" >&2; exit 2; }

scratch=$(mktemp -d /tmp/drovix-footprint.XXXXXX)
cleanup() {
  [ -n "${server_pid:-}" ] && kill "$server_pid" 2>/dev/null || true
  [ -n "${app_pid:-}" ] && kill "$app_pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

# A loopback quote and flash-news service whose answers change as a real one's
# do: prices walk a little on every request, and a new flash story appears
# every minute (the store's news list and notified keys keep turning over).
cat >"$scratch/server.py" <<'PY'
import http.server, json, random, time
from datetime import datetime, timedelta, timezone
random.seed(7)
prices = {"sh600519": 1700.0, "sz300750": 250.0, "hk00700": 480.0}
names = {"sh600519": "Moutai", "sz300750": "CATL", "hk00700": "Tencent"}
def quotes():
    lines = []
    for code, price in prices.items():
        price = max(1.0, price * (1 + random.uniform(-0.002, 0.002)))
        prices[code] = price
        change = price * random.uniform(-0.03, 0.03)
        market = "100" if code.startswith("hk") else "1"
        lines.append('v_s_%s="%s~%s~%s~%.2f~%.2f~%.2f~1~1~~1~GP-A~";' % (
            code, market, names[code], code[2:], price, change, 100 * change / price))
    return ("\n".join(lines) + "\n").encode()
def flash():
    beijing = datetime.now(timezone(timedelta(hours=8)))
    minute = int(time.time() // 60)
    items = [{"id": "%d" % (minute - k), "time": (beijing - timedelta(minutes=k)).strftime("%Y-%m-%d %H:%M:%S"),
              "type": 0, "data": {"content": "快讯第 %d 条：市场简讯" % (minute - k)}, "important": 1 if k % 3 == 0 else 0}
             for k in range(20)]
    return json.dumps({"status": 200, "message": "OK", "data": items}, ensure_ascii=False).encode()
class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        body, kind = (flash(), "application/json") if self.path.startswith("/get_flash_list") else (quotes(), "text/plain; charset=GBK")
        self.send_response(200)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
    def log_message(self, *args):
        pass
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
print(server.server_address[1], flush=True)
server.serve_forever()
PY
python3 "$scratch/server.py" >"$scratch/port" &
server_pid=$!
for _ in $(seq 50); do [ -s "$scratch/port" ] && break; sleep 0.1; done
base="${FOOTPRINT_BASE:-http://127.0.0.1:$(cat "$scratch/port")}"

endpoints=()
for name in tencent-quote tencent-minute tencent-kline tencent-search alpaca-data sina-quote yahoo-chart nasdaq-quote \
            eastmoney-fastnews cls-telegraph jin10-flash sina-roll eastmoney-search fund-valuation fund-valuation-backup fund-archive fund-profile fund-netvalue; do
  endpoints+=(--endpoint "$name=$base")
done

ticks_per_second=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$app_pid/stat"; }
rss_kib() { awk '/^VmRSS:/ { print $2 }' "/proc/$app_pid/status"; }
# Context switches summed over the process's threads: "voluntary involuntary".
switches() {
  cat /proc/"$app_pid"/task/*/status 2>/dev/null |
    awk '/^voluntary_ctxt_switches:/ { v += $2 } /^nonvoluntary_ctxt_switches:/ { n += $2 } END { print v + 0, n + 0 }'
}
# "TID NAME VOLUNTARY" for each thread, to see which of them wakes.
thread_switches() {
  local task
  for task in /proc/"$app_pid"/task/*; do
    printf '%s %s %s\n' "${task##*/}" "$(tr ' ' '_' <"$task/comm" 2>/dev/null)" \
      "$(awk '/^voluntary_ctxt_switches:/ { print $2 }' "$task/status" 2>/dev/null)"
  done
}
optional_libraries() {
  awk '$6 ~ /\.so/ { n = split($6, p, "/"); print p[n] }' "/proc/$app_pid/maps" |
    grep -E 'QuickControls2|QuickTemplates2|Multimedia|pulse|TextToSpeech|speechd|tesseract|lept|gomp|QuickDialogs' |
    sed -E 's/\.so.*//' | sort -u | tr '\n' ' '
}
# The program among the descendants of $1 (under faketime it is a grandchild).
program_below() {
  local parent=$1 child
  for child in $(pgrep -P "$parent" || true); do
    if [ "$(cat "/proc/$child/comm" 2>/dev/null)" = tazzle-e2e ]; then echo "$child"; return; fi
    program_below "$child"
  done
}
# Lines that wait for a log line of the program: wait_for PATTERN [TIMEOUT_S].
wait_for() {
  local pattern=$1 deadline=$(( $(date +%s) + ${2:-20} ))
  until grep -q -- "$pattern" "$scratch/log"; do
    [ "$(date +%s)" -lt "$deadline" ] || { echo "timed out waiting for: $pattern" >&2; return 1; }
    sleep 0.05
  done
}

# One measured window of SECONDS: CPU, wake-ups, memory. Prints its lines
# with the prefix $1.
window() {
  local label=$1
  local perf_pid=""
  if [ -n "${FOOTPRINT_PROFILE:-}" ] && [ "$label" = compact ]; then
    mkdir -p "$FOOTPRINT_PROFILE"
    local event=(-e cpu-clock -F "${FOOTPRINT_PROFILE_HZ:-999}")
    [ -n "${FOOTPRINT_PROFILE_EVENT:-}" ] && event=(-e "$FOOTPRINT_PROFILE_EVENT")
    local target=(-p "$app_pid")
    if [ -n "${FOOTPRINT_PROFILE_WOKEN:-}" ]; then
      # Who wakes the program's threads (timer interrupts, the X server, its
      # own workers), recorded machine-wide but only for wake-ups of its threads.
      local tids filter
      tids=$(ls "/proc/$app_pid/task")
      filter=$(printf 'pid == %s || ' $tids); filter=${filter% || }
      event=(-e sched:sched_wakeup --filter "$filter")
      target=(-a)
    fi
    perf record -q "${event[@]}" ${FOOTPRINT_PROFILE_CALLGRAPH:--g} "${target[@]}" -o "$FOOTPRINT_PROFILE/$pet.perf.data" \
      -- sleep "$seconds" >/dev/null 2>&1 &
    perf_pid=$!
  fi
  local start_ticks start_ns start_switches end_ticks end_ns end_switches
  thread_switches >"$scratch/threads-start"
  start_ticks=$(cpu_ticks); start_ns=$(date +%s%N); start_switches=$(switches)
  local rss_sum=0 rss_peak=0 samples=0 rss second
  # The store is replaced by a rename, so each write shows as a new inode.
  local store_file="$home/data/cn.quillmoor.drovix/drovix.json" store_inode store_writes=0
  store_inode=$(stat -c %i "$store_file" 2>/dev/null || echo 0)
  for second in $(seq "$seconds"); do
    if [ -n "${FOOTPRINT_POPOVER:-}" ] && [ $(( (second - 1) % 5 )) -eq 0 ]; then
      if [ $(( (second - 1) / 5 % 2 )) -eq 0 ]; then
        echo "invoke pet petController compactPopoverWanted positions" >&3
      else
        echo "invoke pet petController compactPopoverHideWanted" >&3
      fi
    fi
    sleep 1
    rss=$(rss_kib)
    rss_sum=$((rss_sum + rss)); samples=$((samples + 1))
    if [ -n "${FOOTPRINT_SERIES:-}" ] && [ "$label" = compact ] && [ $(( second % ${FOOTPRINT_SERIES_EVERY:-60} )) -eq 0 ]; then
      [ -s "$FOOTPRINT_SERIES" ] || echo "second,rss_mb" >"$FOOTPRINT_SERIES"
      awk -v s="$second" -v r="$rss" 'BEGIN { printf "%d,%.1f\n", s, r / 1024 }' >>"$FOOTPRINT_SERIES"
    fi
    [ "$rss" -gt "$rss_peak" ] && rss_peak=$rss
    local inode_now
    inode_now=$(stat -c %i "$store_file" 2>/dev/null || echo 0)
    [ "$inode_now" != "$store_inode" ] && store_writes=$((store_writes + 1)) && store_inode=$inode_now
  done
  end_ticks=$(cpu_ticks); end_ns=$(date +%s%N); end_switches=$(switches)
  thread_switches >"$scratch/threads-end"
  [ -n "$perf_pid" ] && wait "$perf_pid" || true
  local load
  load=$(cut -d' ' -f1-3 /proc/loadavg)
  awk -v t0="$start_ticks" -v t1="$end_ticks" -v hz="$ticks_per_second" -v n0="$start_ns" -v n1="$end_ns" \
      -v s0="$start_switches" -v s1="$end_switches" -v sum="$rss_sum" -v n="$samples" -v peak="$rss_peak" \
      -v label="$label" -v load="$load" 'BEGIN {
    wall = (n1 - n0) / 1e9
    split(s0, a, " "); split(s1, b, " ")
    printf "%-12s window %.1f s, machine load %s\n", label, wall, load
    printf "%-12s cpu %.2f %% of one core (%.2f s of its own cpu)\n", label, 100 * (t1 - t0) / hz / wall, (t1 - t0) / hz
    printf "%-12s wake-ups %.1f /s (voluntary switches; %.1f /s involuntary)\n", label, (b[1] - a[1]) / wall, (b[2] - a[2]) / wall
    printf "%-12s resident mean %.1f MB, peak %.1f MB\n", label, sum / n / 1024, peak / 1024
  }'
  awk -v label="$label" -v w="$store_writes" -v s="$seconds" \
    'BEGIN { printf "%-12s store file replaced %d times (%.1f a minute; seen once a second)\n", label, w, 60 * w / s }'
  # PSS shares each library among the programs that map it; the anonymous
  # part is the program's own (heap, stacks, the QML engine's), the rest is
  # library code and fonts that the kernel can drop and read again.
  awk -v label="$label" '/^Pss:/ { p = $2 } /^Anonymous:/ { a = $2 } /^Rss:/ { r = $2 }
    END { printf "%-12s pss %.1f MB, private (anonymous) %.1f MB, file-backed %.1f MB\n", label, p / 1024, a / 1024, (r - a) / 1024 }' \
    "/proc/$app_pid/smaps_rollup"
  echo "$(printf '%-12s' "$label") optional libraries mapped: $(optional_libraries)"
  echo "$(printf '%-12s' "$label") wake-ups by thread (/s): $(awk -v wall="$seconds" 'NR == FNR { start[$1] = $3; next }
      { n[$2] += ($3 - ($1 in start ? start[$1] : 0)) / wall }
      END { for (t in n) if (n[t] >= 0.05) printf "%s %.1f\n", t, n[t] }' "$scratch/threads-start" "$scratch/threads-end" |
      sort -k2 -rn | tr '\n' ' ')"
  if [ -n "${FOOTPRINT_SMAPS:-}" ]; then
    echo "largest resident mappings (MB):"
    awk '/^[0-9a-f]+-[0-9a-f]+ / { name = NF >= 6 ? $6 : "[anon]" }
         /^Rss:/ { rss[name] += $2 }
         END { for (n in rss) printf "%8.1f  %s\n", rss[n] / 1024, n }' "/proc/$app_pid/smaps" | sort -rn | head -${FOOTPRINT_SMAPS_TOP:-12} || true
  fi
}

# Opens a window with COMMAND, prints the time to its next drawn frame,
# then closes it with CLOSE: timed_open NAME LABEL COMMAND CLOSE.
timed_open() {
  local name=$1 label=$2 command=$3 close=$4 round
  if [ -z "$frames_reported" ]; then  # an older launcher: open and close only
    printf '%s\n' "$command" >&3; sleep 3; echo "$close" >&3; sleep 1
    echo "open $name: no frame times from this launcher"
    return
  fi
  for round in first second; do
    local before
    before=$(grep -c "^frame $label " "$scratch/log" || true)
    printf 'frame %s\n%s\n' "$label" "$command" >&3
    local deadline=$(( $(date +%s) + 20 ))
    until [ "$(grep -c "^frame $label " "$scratch/log" || true)" -gt "$before" ]; do
      [ "$(date +%s)" -lt "$deadline" ] || { echo "$name: no frame" >&2; break; }
      sleep 0.05
    done
    grep "^frame $label " "$scratch/log" | tail -1 | awk -v n="$name" -v r="$round" '{ printf "open %-10s %-6s %7.1f ms\n", n, r, $3 }'
    sleep 2
    echo "$close" >&3
    sleep 1
  done
}

measure() {
  local pet=$1
  local home="$scratch/home-$pet"
  mkdir -p "$home/runtime" "$home/data/cn.quillmoor.drovix" && chmod 700 "$home/runtime"
  # Speech off, as for most users; FOOTPRINT_SPEECH=1 keeps the default
  # (the broadcast on, waiting for headphones). The returns switch is written
  # too: a record without it is read as one from before it existed, which
  # turns the broadcast back on.
  local speech='"liveBroadcastEnabled": false, "broadcastReturnsEnabled": false'
  [ -n "${FOOTPRINT_SPEECH:-}" ] && speech='"liveBroadcastEnabled": true, "broadcastReturnsEnabled": false'
  printf '{"drovix-state-v1": {"version": 1, "selectedPetID": "%s", "preferences": {%s}}}\n' "$pet" "$speech" \
    >"$home/data/cn.quillmoor.drovix/drovix.json"
  rm -f "$scratch/stdin" "$scratch/log" && mkfifo "$scratch/stdin"
  launched_ms=$(date +%s%3N)
  local fake=()
  [ -n "${FOOTPRINT_FAKETIME:-}" ] && fake=(env FAKETIME_DONT_FAKE_MONOTONIC=1 faketime -f "@$FOOTPRINT_FAKETIME")
  HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
  XDG_RUNTIME_DIR="$home/runtime" \
    /usr/bin/time -v -o "$scratch/time.txt" "${fake[@]}" ${FOOTPRINT_WRAPPER:-} "$launcher" "${endpoints[@]}" <"$scratch/stdin" 2>"$scratch/log" &
  time_pid=$!
  exec 3>"$scratch/stdin"
  for _ in $(seq 100); do
    app_pid=$(program_below "$time_pid")
    [ -n "$app_pid" ] && break
    sleep 0.1
  done
  [ -n "$app_pid" ] || { echo "the program did not start" >&2; cat "$scratch/log" >&2; exit 1; }
  frames_reported=""
  if wait_for "^first-frame pet " 10; then
    frames_reported=1
    [ -n "${FOOTPRINT_FAKETIME:-}" ] ||  # the program's clock is not ours then
      awk -v t0="$launched_ms" '/^first-frame pet / { printf "start-up     %d ms to the first drawn frame\n", $3 - t0; exit }' "$scratch/log"
  fi
  sleep "$warmup"

  window compact
  if [ "${FOOTPRINT_OPENS:-1}" != 0 ]; then
    timed_open panel pet "invoke pet petController expand" "invoke pet petController collapse"
    timed_open popover compact-popover "invoke pet petController compactPopoverWanted positions" \
      "invoke pet petController compactPopoverHideWanted"
    timed_open settings preferences "tray settings" "invoke preferences window hide"
    sleep 5
    window "after opens"
  fi

  echo "tray quit" >&3
  exec 3>&-
  wait "$time_pid" || true
  app_pid=""
  awk -F': ' '/Maximum resident set size/ { printf "max rss (time -v) %.1f MB over the whole run\n", $2 / 1024 }' "$scratch/time.txt"
  grep -q "badge +" "$scratch/log" || echo "warning: the badge never showed a served return" >&2
}

for pet in "${pets[@]}"; do
  echo "== $pet"
  measure "$pet"
done

