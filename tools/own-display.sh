#!/usr/bin/env bash
# own-display.sh COMMAND...: runs COMMAND on a virtual display of its own, so
# that test programs which show windows, take the focus or move the pointer
# can run side by side (ctest -j). The session bus, the keyring and the rest
# of the environment stay those of tools/test-session.sh. Without Xvfb the
# command runs on the display it was given.
set -uo pipefail
if ! command -v Xvfb >/dev/null 2>&1; then exec "$@"; fi
scratch=$(mktemp -d /tmp/drovix-display.XXXXXX)
# -displayfd: the server picks a free display number and writes it once it
# accepts connections, so concurrent starts neither race nor need a poll loop
# against a lock file.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$scratch/display" 2>"$scratch/xvfb.log" &
xvfb=$!
cleanup() { kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$scratch"; }
trap cleanup EXIT
for _ in $(seq 1 200); do
  [ -s "$scratch/display" ] && break
  kill -0 "$xvfb" 2>/dev/null || { cat "$scratch/xvfb.log" >&2; echo "own-display: Xvfb did not start" >&2; exit 1; }
  sleep 0.05
done
[ -s "$scratch/display" ] || { echo "own-display: Xvfb gave no display" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$scratch/display")"
unset XAUTHORITY
"$@"
