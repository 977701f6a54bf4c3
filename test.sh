#!/usr/bin/env bash
# Builds Typorama and runs every test: installs what the tests need, starts three virtual X displays
# with a window manager (96 DPI; 144 DPI, and 96 DPI twice as large for a screen scaled 2x, for the
# other end-to-end runs) and a private CUPS server with a PDF printer, runs CTest, stops them.
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
source "$root/scripts/lib.sh"
source "$root/scripts/cups.sh"
build=${TYPORAMA_BUILD_DIR:-$root/build}

step "Checking Debian packages"
"$root/scripts/install-deps.sh"
step "Checking the format of the C++ files"
"$root/scripts/check-format.sh"
build_project "$root" "$build"

run_dir=$(make_runtime_dir)
export XDG_RUNTIME_DIR="$run_dir"
# The program keeps its label measurements between starts in the user's cache: the tests' starts
# keep theirs in the run's folder, not in the developer's home.
export XDG_CACHE_HOME="$run_dir/cache"
# CUPS runs its filters as an unprivileged user, who cannot enter the private runtime folder.
cups_dir=$(mktemp -d /tmp/typorama-cups.XXXXXX)
cleanup() {
    stop_pid "${APP_BUS_PID:-}"
    stop_pid "${WM_PID:-}"
    stop_pid "${XVFB_PID:-}"
    stop_pid "${WM_144_PID:-}"
    stop_pid "${XVFB_144_PID:-}"
    stop_pid "${WM_2X_PID:-}"
    stop_pid "${XVFB_2X_PID:-}"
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
# The program scales this one by 2 (QT_SCALE_FACTOR): in its own pixels it is about the 96-DPI
# screen (see tst_e2e for its height).
step "Starting Xvfb and openbox at 96 DPI for a 2x scale"
start_xvfb 96 3200x1984
XVFB_2X_PID=$XVFB_PID
start_openbox
WM_2X_PID=$WM_PID
export TYPORAMA_DISPLAY_2X=$DISPLAY
step "Starting Xvfb and openbox at 96 DPI"
start_xvfb 96 1600x1000
start_openbox
step "Starting CUPS with a PDF printer as the default"
start_cups "$cups_dir"

step "Running the tests"
cd "$build"
# CTEST_ARGS is split at spaces only: a pattern such as "tst_a|tst_*" reaches ctest as written.
read -r -a ctest_args <<<"${CTEST_ARGS:-}"
ctest --output-on-failure -j"$(nproc)" "${ctest_args[@]}"
