#!/usr/bin/env bash
# Makes the README's pictures, docs/page1.png and docs/sample.png: builds if needed, runs Typorama
# on a private virtual display (96 DPI, openbox) with the machine's fonts, shows page 1, clicks a
# label, types into the sample window, and saves each window's picture. Stops all it started.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/lib.sh"
build=${TYPORAMA_BUILD_DIR:-$root/build}
out=${TYPORAMA_SCREENSHOTS_DIR:-$root/docs}

step "Checking Debian packages"
"$root/scripts/install-deps.sh"
build_project "$root" "$build"

run_dir=$(make_runtime_dir)
export XDG_RUNTIME_DIR="$run_dir"
cleanup() {
    stop_pid "${APP_PID:-}"
    stop_pid "${LAUNCHER_PID:-}"
    stop_pid "${BUS_PID:-}"
    stop_pid "${WM_PID:-}"
    stop_pid "${XVFB_PID:-}"
    rm -rf "$run_dir"
}
trap cleanup EXIT

step "Starting a virtual display (Xvfb with openbox)"
start_xvfb 96 1280x800
start_openbox

# A private session bus and accessibility bus, so the driver can find the labels as a screen
# reader does, without touching any session of the machine.
step "Starting a private D-Bus session and the accessibility bus"
dbus-daemon --session --nofork --print-address=1 >"$run_dir/bus" 2>/dev/null &
BUS_PID=$!
wait_for_output "$run_dir/bus" "$BUS_PID" dbus-daemon "dbus-daemon gave no address"
export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$run_dir/bus")
unset AT_SPI_BUS_ADDRESS
launcher=""
for d in /usr/libexec /usr/lib/at-spi2-core; do
    [ -x "$d/at-spi-bus-launcher" ] && launcher="$d/at-spi-bus-launcher" && break
done
[ -n "$launcher" ] || die "at-spi-bus-launcher not found (at-spi2-core)"
"$launcher" --launch-immediately >/dev/null 2>&1 &
LAUNCHER_PID=$!

step "Starting Typorama on $DISPLAY"
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$build/bin/typorama" >"$run_dir/typorama.log" 2>&1 &
APP_PID=$!

step "Taking the pictures"
mkdir -p "$out"
"$PY" "$root/scripts/screenshots_drive.py" "$build/bin/typorama-screenshot" "$out" \
    "Sphinx of black quartz, judge my vow" || { cat "$run_dir/typorama.log"; die "screenshots failed"; }
step "Ending Typorama"
