#!/usr/bin/env bash
# test-session.sh COMMAND...: runs COMMAND the way the tests need it: a
# throwaway home and data folders, a virtual display (Xvfb), its own D-Bus
# session bus, and a fresh, unlocked Secret Service (GNOME Keyring) in it.
set -euo pipefail
if [ "${DROVIX_IN_TEST_SESSION:-}" = 1 ]; then
  # Inside the D-Bus session: start the keyring with an empty password. The
  # newline matters: with nothing on stdin no login collection is created and
  # the keyring asks for one through a prompt window that nobody answers.
  printf '\n' | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1 || true
  exec "$@"
fi
scratch=$(mktemp -d /tmp/drovix-test.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/home" "$scratch/runtime"
chmod 700 "$scratch/runtime"
export HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/runtime" XDG_DATA_HOME="$scratch/home/.local/share" \
       XDG_CONFIG_HOME="$scratch/home/.config" XDG_CACHE_HOME="$scratch/home/.cache" DROVIX_IN_TEST_SESSION=1
export QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8
unset DBUS_SESSION_BUS_ADDRESS
xvfb-run -a -s "-screen 0 1920x1080x24" dbus-run-session -- "$0" "$@"
