#!/usr/bin/env bash
# tools/package-test.sh BUILD_DIR: makes the Debian package from a built tree,
# checks its files and declared dependencies, installs it with dpkg into a
# scratch root and starts the installed program there (needs a display: the
# test command runs it inside tools/test-session.sh).
set -euo pipefail
build=$(realpath "$1")
scratch=$(mktemp -d /tmp/drovix-package.XXXXXX)
trap 'kill "${app_pid:-}" 2>/dev/null || true; rm -rf "$scratch"' EXIT
fail() { echo "package test: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1) || { cat "$scratch/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "$scratch"/out/tazzle_*.deb)

dpkg-deb -c "$deb" | awk '{ print $6 }' >"$scratch/files"
for file in ./usr/bin/tazzle ./usr/bin/drovix-invoke ./usr/bin/drovix-calendar ./usr/libexec/tazzle/drovix-ocr \
            ./usr/share/applications/cn.quillmoor.drovix.desktop \
            ./usr/share/tazzle/assets/pet-manifest.json ./usr/share/tazzle/assets/calendar/2027.json \
            ./usr/share/doc/tazzle/privacy.html \
            ./usr/share/doc/tazzle/third-party-notices.html ./usr/share/doc/tazzle/copyright.material-icons; do
  grep -qxF "$file" "$scratch/files" || fail "$file is missing from the package"
done
grep -q '^./usr/share/icons/hicolor/.*/apps/cn.quillmoor.drovix.png$' "$scratch/files" || fail "no icon in the theme"
grep -q '^./usr/share/tazzle/assets/open-pets/' "$scratch/files" || fail "no pet artwork"
grep -q '^./usr/share/tazzle/assets/stills/drovix_robot_positive.png$' "$scratch/files" || fail "no share card stills"
if grep -qE '_test$|/bench/|fuzz_' "$scratch/files"; then fail "tests or benchmarks were packaged"; fi

depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt6core6 libqt6quick6 libcurl4 libtesseract5 libsecret-1-0 qml6-module-qtquick \
               speech-dispatcher-espeak-ng tesseract-ocr-chi-sim fonts-noto-cjk; do
  [[ "$depends" == *"$package"* ]] || fail "Depends does not name $package: $depends"
done

# dpkg itself installs it, into a root of its own with an empty database; the
# dependencies are this machine's, outside that root.
root="$scratch/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
dpkg --root="$root" --force-depends --force-script-chrootless -i "$deb" >"$scratch/dpkg.log" 2>&1 \
  || { cat "$scratch/dpkg.log" >&2; fail "dpkg could not install the package"; }
dpkg --root="$root" -s tazzle | grep -q '^Status: install ok installed' || fail "dpkg does not list it as installed"

# The installed program starts with a fresh home and writes its first store.
# It takes no endpoint options, so every request it makes is sent through a
# proxy on a closed loopback port: nothing leaves the machine.
home="$scratch/home"
mkdir -p "$home/runtime" && chmod 700 "$home/runtime"
HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_RUNTIME_DIR="$home/runtime" \
  ALL_PROXY=http://127.0.0.1:9 HTTPS_PROXY=http://127.0.0.1:9 HTTP_PROXY=http://127.0.0.1:9 NO_PROXY= \
  "$root/usr/bin/tazzle" >"$scratch/app.log" 2>&1 &
app_pid=$!
for _ in $(seq 150); do
  [ -s "$home/data/cn.quillmoor.drovix/drovix.json" ] && break
  kill -0 "$app_pid" 2>/dev/null || { cat "$scratch/app.log" >&2; fail "the installed tazzle exited"; }
  sleep 0.2
done
[ -s "$home/data/cn.quillmoor.drovix/drovix.json" ] || { cat "$scratch/app.log" >&2; fail "the installed tazzle wrote no store"; }
kill -0 "$app_pid" 2>/dev/null || fail "the installed tazzle exited"
echo "package test: $(basename "$deb") ($(du -h "$deb" | cut -f1)) installs and starts"
