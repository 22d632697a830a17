#!/usr/bin/env bash
# footprint.sh [BUILD_DIR] [SECONDS] [PET...]: the program's footprint while
# the pet animates and polls quotes every 3 s from a loopback server, once per
# pet (default: the robot, which only moves, and the capybara, which steps
# through framed actions). The pet is chosen by a store file written before
# start. Prints for each the average CPU share of one core and the resident
# memory (mean, peak) over the measured window, after a short warm-up. Needs a
# display: run it under tools/test-session.sh (Xvfb) or on a desktop.
#
# FOOTPRINT_SERIES=FILE writes "second,rss_mb" to FILE every
# FOOTPRINT_SERIES_EVERY seconds (default 60) of the measured window; with a
# long window that is the soak run (bench/soak.sh).
#
# FOOTPRINT_POPOVER=1 shows the compact popover and hides it again, switching
# every 5 s through the measured window, as a pointer resting on the pet and
# leaving it would.
#
# FOOTPRINT_PROFILE=DIR also records a CPU profile of each measured window
# (perf, software clock) into DIR/PET.perf.data; FOOTPRINT_SMAPS=1 lists the
# mappings that hold the most resident memory at the window's end (FOOTPRINT_SMAPS_TOP of them,
# default 12).
set -euo pipefail
build=$(realpath "${1:-build}")
seconds=${2:-60}
shift $(( $# < 2 ? $# : 2 ))
pets=("$@")
[ ${#pets[@]} -gt 0 ] || pets=(robot capy)
warmup=5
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
for name in tencent-quote tencent-minute tencent-search alpaca-data sina-quote yahoo-chart nasdaq-quote \
            eastmoney-fastnews cls-telegraph jin10-flash sina-roll eastmoney-search fund-estimate fund-netvalue; do
  endpoints+=(--endpoint "$name=$base")
done

measure() {
  local pet=$1
  local home="$scratch/home-$pet"
  mkdir -p "$home/runtime" "$home/data/cn.quillmoor.drovix" && chmod 700 "$home/runtime"
  printf '{"drovix-state-v1": {"version": 1, "selectedPetID": "%s"}}\n' "$pet" \
    >"$home/data/cn.quillmoor.drovix/drovix.json"
  rm -f "$scratch/stdin" && mkfifo "$scratch/stdin"
  HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" \
  XDG_RUNTIME_DIR="$home/runtime" \
    /usr/bin/time -v -o "$scratch/time.txt" "$launcher" "${endpoints[@]}" <"$scratch/stdin" 2>"$scratch/log" &
  time_pid=$!
  exec 3>"$scratch/stdin"
  for _ in $(seq 100); do
    app_pid=$(pgrep -P "$time_pid" -f tazzle-e2e || true)
    [ -n "$app_pid" ] && break
    sleep 0.1
  done
  [ -n "$app_pid" ] || { echo "the program did not start" >&2; cat "$scratch/log" >&2; exit 1; }
  sleep "$warmup"

  ticks_per_second=$(getconf CLK_TCK)
  cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$app_pid/stat"; }
  rss_kib() { awk '/^VmRSS:/ { print $2 }' "/proc/$app_pid/status"; }

  perf_pid=""
  if [ -n "${FOOTPRINT_PROFILE:-}" ]; then
    mkdir -p "$FOOTPRINT_PROFILE"
    perf record -q -e cpu-clock -F 999 -g -p "$app_pid" -o "$FOOTPRINT_PROFILE/$pet.perf.data" \
      -- sleep "$seconds" >/dev/null 2>&1 &
    perf_pid=$!
  fi
  start_ticks=$(cpu_ticks)
  start_ns=$(date +%s%N)
  rss_sum=0 rss_peak=0 samples=0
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
    if [ -n "${FOOTPRINT_SERIES:-}" ] && [ $(( second % ${FOOTPRINT_SERIES_EVERY:-60} )) -eq 0 ]; then
      [ -s "$FOOTPRINT_SERIES" ] || echo "second,rss_mb" >"$FOOTPRINT_SERIES"
      awk -v s="$second" -v r="$rss" 'BEGIN { printf "%d,%.1f\n", s, r / 1024 }' >>"$FOOTPRINT_SERIES"
    fi
    [ "$rss" -gt "$rss_peak" ] && rss_peak=$rss
  done
  end_ticks=$(cpu_ticks)
  end_ns=$(date +%s%N)
  [ -n "$perf_pid" ] && wait "$perf_pid" || true
  # Anonymous pages are the program's own (heap, stacks, the QML engine's);
  # the file-backed rest is library code and fonts that the kernel can drop
  # and read again, and shares with any other program using them.
  split=$(awk '/^Anonymous:/ { a = $2 } /^Rss:/ { r = $2 } END { printf "%.1f MB anonymous, %.1f MB file-backed", a / 1024, (r - a) / 1024 }' \
    "/proc/$app_pid/smaps_rollup" 2>/dev/null || true)
  if [ -n "${FOOTPRINT_SMAPS:-}" ]; then
    echo "largest resident mappings (MB):"
    awk '/^[0-9a-f]+-[0-9a-f]+ / { name = NF >= 6 ? $6 : "[anon]" }
         /^Rss:/ { rss[name] += $2 }
         END { for (n in rss) printf "%8.1f  %s\n", rss[n] / 1024, n }' "/proc/$app_pid/smaps" | sort -rn | head -${FOOTPRINT_SMAPS_TOP:-12} || true
  fi

  echo "tray quit" >&3
  exec 3>&-
  wait "$time_pid" || true
  app_pid=""

  quote_cycles=$(grep -c "badge" "$scratch/log" || true)
  awk -v t0="$start_ticks" -v t1="$end_ticks" -v hz="$ticks_per_second" -v n0="$start_ns" -v n1="$end_ns" \
      -v sum="$rss_sum" -v n="$samples" -v peak="$rss_peak" 'BEGIN {
    wall = (n1 - n0) / 1e9
    printf "window            %.1f s (after %s s warm-up)\n", wall, '"$warmup"'
    printf "cpu               %.2f %% of one core (%.2f s of cpu)\n", 100 * (t1 - t0) / hz / wall, (t1 - t0) / hz
    printf "resident memory   mean %.1f MB, peak %.1f MB\n", sum / n / 1024, peak / 1024
  }'
  awk -F': ' '/Maximum resident set size/ { printf "max rss (time -v) %.1f MB over the whole run\n", $2 / 1024 }' "$scratch/time.txt"
  [ -n "$split" ] && echo "at the window's end $split"
  grep -q "badge +" "$scratch/log" || echo "warning: the badge never showed a served return" >&2
}

for pet in "${pets[@]}"; do
  echo "== $pet"
  measure "$pet"
done

