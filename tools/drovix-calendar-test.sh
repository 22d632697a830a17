#!/usr/bin/env bash
# tools/drovix-calendar-test.sh TOOL: the calendar tool's table, its usage
# errors, and the learned days it reads from the user's data folder.
set -euo pipefail
tool=$1
home=$(mktemp -d /tmp/drovix-calendar.XXXXXX)
trap 'rm -rf "$home"' EXIT
fail() { echo "drovix-calendar test: $*" >&2; exit 1; }
export XDG_DATA_HOME="$home"

expected_us="us 2027-01-01 closed 元旦 published
us 2027-01-18 closed 马丁·路德·金纪念日 published
us 2027-02-15 closed 总统日 published
us 2027-03-26 closed 耶稣受难日 published
us 2027-05-31 closed 阵亡将士纪念日 published
us 2027-06-18 closed 六月节 published
us 2027-07-05 closed 独立日 published
us 2027-09-06 closed 劳工节 published
us 2027-11-25 closed 感恩节 published
us 2027-11-26 early 感恩节次日 published
us 2027-12-24 closed 圣诞节 published"
[[ "$("$tool" 2027 us)" == "$expected_us" ]] || fail "2027 us table: $("$tool" 2027 us)"

# Sorted by date then market; weekends never listed.
all=$("$tool" 2027)
[[ "$(echo "$all" | sort -k2,2 -k1,1 -s)" == "$all" ]] || fail "not sorted by date then market"
echo "$all" | grep -q '^cn 2027-02-13 ' && fail "a Saturday is listed"
echo "$all" | grep -qx 'hk 2027-02-05 half 农历除夕 estimated' || fail "no Hong Kong half day"
"$tool" 2031 cn | grep -q ' estimated$' || fail "a later year is not estimated by rule"

for bad in 27 20x7 1800 "2027 jp"; do
  set +e; "$tool" $bad >/dev/null 2>"$home/err"; rc=$?; set -e
  [[ $rc == 2 ]] || fail "'$bad' exits $rc"
  grep -q '^usage: drovix-calendar YEAR \[MARKET\]' "$home/err" || fail "'$bad' prints no usage"
done

mkdir -p "$home/cn.quillmoor.drovix"
cat >"$home/cn.quillmoor.drovix/market-days-learned.json" <<'JSON'
{"format":"drovix-learned-market-days","version":1,"days":[
 {"market":"hk","date":"2027-07-22","verdict":"closed","signs":1,"firstSeenAt":0,"lastSeenAt":0},
 {"market":"hk","date":"2027-05-13","verdict":"open","signs":1,"firstSeenAt":0,"lastSeenAt":0}]}
JSON
hk=$("$tool" 2027 hk)
echo "$hk" | grep -qx 'hk 2027-07-22 closed 临时休市 learned' || fail "learned closure not listed: $hk"
echo "$hk" | grep -q '^hk 2027-05-13 ' && fail "a day learned open is still listed"
echo "ok"
