#!/usr/bin/env bash
# Builds and starts Typorama, installing what it needs. Without a display it runs the program
# on a virtual one, saves a screenshot of page 1 and ends it.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
source "$root/scripts/lib.sh"
build=${TYPORAMA_BUILD_DIR:-$root/build}

step "Checking Debian packages"
"$root/scripts/install-deps.sh"
build_project "$root" "$build"

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    step "Starting Typorama"
    exec "$build/bin/typorama"
fi

run_dir=$(make_runtime_dir)
export XDG_RUNTIME_DIR="$run_dir"
cleanup() {
    stop_pid "${APP_PID:-}"
    stop_pid "${WM_PID:-}"
    stop_pid "${XVFB_PID:-}"
    rm -rf "$run_dir"
}
trap cleanup EXIT

step "No display found: starting a virtual one (Xvfb with openbox)"
start_xvfb 96
start_openbox
step "Starting Typorama on $DISPLAY"
"$build/bin/typorama" >"$run_dir/typorama.log" 2>&1 &
APP_PID=$!
xdotool search --sync --onlyvisible --name '^Typorama$' >/dev/null 2>&1 &
search_pid=$!
for _ in $(seq 1 300); do
    kill -0 "$search_pid" 2>/dev/null || break
    kill -0 "$APP_PID" 2>/dev/null || { cat "$run_dir/typorama.log"; die "Typorama ended early"; }
    sleep 0.1
done
stop_pid "$search_pid"
step "Waiting for page 1 and taking a screenshot"
shot="$root/out/typorama-page1.png"
mkdir -p "$root/out"
"$build/bin/typorama-screenshot" "$shot" 15 || die "screenshot failed"
echo "    Screenshot of page 1: $shot"
step "Ending Typorama"
