#!/usr/bin/env bash
# Builds Typorama and runs every test: installs what the tests need, starts two virtual X displays
# with a window manager (96 DPI, and 144 DPI for the second end-to-end run) and a private CUPS
# server with a PDF printer, runs CTest, stops them.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
source "$root/scripts/lib.sh"
source "$root/scripts/cups.sh"
build=${TYPORAMA_BUILD_DIR:-$root/build}

step "Checking Debian packages"
"$root/scripts/install-deps.sh"
build_project "$root" "$build"

run_dir=$(make_runtime_dir)
export XDG_RUNTIME_DIR="$run_dir"
# CUPS runs its filters as an unprivileged user, who cannot enter the private runtime folder.
cups_dir=$(mktemp -d /tmp/typorama-cups.XXXXXX)
cleanup() {
    stop_pid "${APP_BUS_PID:-}"
    stop_pid "${WM_PID:-}"
    stop_pid "${XVFB_PID:-}"
    stop_pid "${WM_144_PID:-}"
    stop_pid "${XVFB_144_PID:-}"
    stop_cups
    rm -rf "$run_dir" "$cups_dir"
}
trap cleanup EXIT

# The 144-DPI screen is 1.5 times as large in pixels, so the frame has the same size in twips.
step "Starting Xvfb and openbox at 144 DPI"
start_xvfb 144 2400x1500
XVFB_144_PID=$XVFB_PID
start_openbox
WM_144_PID=$WM_PID
export TYPORAMA_DISPLAY_144=$DISPLAY
step "Starting Xvfb and openbox at 96 DPI"
start_xvfb 96 1600x1000
start_openbox
step "Starting CUPS with a PDF printer as the default"
start_cups "$cups_dir"

step "Running the tests"
cd "$build"
ctest --output-on-failure -j"$(nproc)" ${CTEST_ARGS:-}
