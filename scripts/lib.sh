# Shared helpers for run.sh, test.sh and bench/run.sh. Source it; do not run it.

step() { printf '==> %s\n' "$*"; }
die() { printf 'error: %s\n' "$*" >&2; exit 1; }

repo_root() { cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd; }

# Debian's Python modules (fonttools, pyatspi) belong to the system interpreter.
PY=/usr/bin/python3

# Configures once, then builds incrementally.
build_project() {
    local root=$1 build=$2
    mkdir -p "$build"
    if [ ! -f "$build/CMakeCache.txt" ]; then
        step "Configuring the build in $build"
        cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$build/configure.log" 2>&1 \
            || { cat "$build/configure.log"; die "cmake configure failed"; }
    fi
    step "Building (incremental after the first time)"
    # No options of one build tool: the folder may have been configured for make or for Ninja.
    cmake --build "$build" -j"$(nproc)" >"$build/build.log" 2>&1 \
        || { tail -n 60 "$build/build.log"; die "build failed (full log: $build/build.log)"; }
}

# A private runtime folder keeps Qt quiet and holds the sockets of our services.
make_runtime_dir() {
    local d
    d=$(mktemp -d /tmp/typorama-run.XXXXXX)
    chmod 700 "$d"
    printf '%s\n' "$d"
}

# Waits up to 5 s for a service to write FILE while it runs as PID.
# Usage: wait_for_output FILE PID NAME MESSAGE_IF_NOTHING_COMES
wait_for_output() {
    local file=$1 pid=$2 name=$3 missing=$4 i
    for i in $(seq 1 100); do
        [ -s "$file" ] && return 0
        kill -0 "$pid" 2>/dev/null || die "$name did not start"
        sleep 0.05
    done
    die "$missing"
}

# Starts Xvfb on a free display number at DPI dots per inch, the screen WIDTHxHEIGHT pixels
# (default 1600x1000); sets DISPLAY and XVFB_PID. Toolkits take their logical DPI from the X
# resource Xft.dpi, as a desktop session sets it, so the screen announces its DPI there too;
# -noreset keeps that resource when the last client leaves.
start_xvfb() {
    local dpi=${1:-96} size=${2:-1600x1000} fdfile
    fdfile=$(mktemp)
    Xvfb -displayfd 3 -screen 0 "${size}x24" -dpi "$dpi" -nolisten tcp -noreset 3>"$fdfile" >/dev/null 2>&1 &
    XVFB_PID=$!
    wait_for_output "$fdfile" "$XVFB_PID" Xvfb "Xvfb gave no display number"
    export DISPLAY=":$(head -n1 "$fdfile")"
    rm -f "$fdfile"
    xprop -root -format RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "$(printf 'Xft.dpi:\t%s\n' "$dpi")" \
        || die "could not set Xft.dpi on $DISPLAY"
}

# Starts openbox on $DISPLAY and waits until it manages the screen; sets WM_PID.
start_openbox() {
    openbox --sm-disable >/dev/null 2>&1 &
    WM_PID=$!
    local i
    for i in $(seq 1 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.05
    done
    die "openbox did not start"
}

stop_pid() {
    local pid=${1:-}
    [ -n "$pid" ] || return 0
    kill "$pid" 2>/dev/null || true
    local i
    for i in $(seq 1 40); do
        kill -0 "$pid" 2>/dev/null || return 0
        sleep 0.05
    done
    kill -9 "$pid" 2>/dev/null || true
}
