#!/bin/sh
# Runs a command inside a throwaway D-Bus session with an unlocked GNOME
# Keyring, so credential tests use a real Secret Service and never the
# user's own keyring.
#   tools/with-secret-service.sh ctest --test-dir build
# The keyring only creates its default "login" collection when the unlock
# password ends with a newline; an empty stdin leaves no collection to write to.
set -eu
if [ "${DROVIX_IN_SECRET_SESSION:-}" != 1 ]; then
    scratch=$(mktemp -d)
    trap 'rm -rf "$scratch"' EXIT INT TERM
    export HOME="$scratch" XDG_DATA_HOME="$scratch/data" XDG_RUNTIME_DIR="$scratch/run" DROVIX_IN_SECRET_SESSION=1
    mkdir -p "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    dbus-run-session -- "$0" "$@"
    exit $?
fi
eval "$(printf '\n' | gnome-keyring-daemon --unlock --components=secrets)"
export GNOME_KEYRING_CONTROL
exec "$@"
