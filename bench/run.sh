#!/usr/bin/env bash
# Benchmarks Typorama on font sets and prints one line per set, each value the median of several
# runs (one process per run), for example:
#   bench set=5000 wm=openbox floor_ms=… qt_floor_ms=… qt_floor_idle_ms=… qt_floor_cpu_ms=…
#         qt_floor_rss_mb=… start_first_ms=… start_ms=… idle_ms=… start_cpu_ms=… families=…
#         measure_ms=… prepare_ahead_ms=… page_turn_ms=… page_turn_cold_ms=… find_ms=…
#         find_unpainted_ms=… find_complete_ms=… find_typed_ms=… info_ms=… label_click_ms=…
#         sample_all_ms=… narrow_ms=… narrow_mb=… narrow_families=… reset_ms=… to_printable_ms=… to_normal_ms=… rss_before_print_mb=…
#         print_labels=… print_ms=… rss_mb=… open_files_ms=… opened_families=… install_ms=…
#   bench dense qt_floor_ms=… qt_floor_idle_ms=… qt_floor_cpu_ms=… qt_floor_rss_mb=… start_ms=…
#         idle_ms=… start_cpu_ms=… print_dense_labels=… print_dense_ms=… print_dense_cpu_ms=… rss_mb=…
# A set named by a number is generated: that many renamed copies of one face. The set "real" is
# made of the Debian font packages listed in bench/real-fonts.txt: fetched with apt-get download
# into a cache outside the repository (BENCH_CACHE, default ~/.cache/typorama-bench, kept between
# runs) and unpacked there with dpkg-deb. Nothing is installed; a private fonts.conf points
# fontconfig at them, and its cache is filled once.
# start_first_ms is the first start on a set (every label measured), start_ms a later one (the
# labels' measurements kept by the first; a changed font file is measured again): from the
# process's launch to page 1 painted on screen. idle_ms is from launch until the program uses no
# more processor time (300 ms with less than 3 ms of it), start_cpu_ms the processor time of all
# its threads until then. rss_mb is the peak resident memory (VmHWM) over the whole run,
# rss_before_print_mb the same before printing. measure_ms measures every label from cold.
# page_turn_ms is a page made ahead while page 1 was on view (prepare_ahead_ms: how long that took);
# page_turn_cold_ms a page turned to before its images were made.
# find_ms is the slowest key while a family's name is typed into the find bar, until its match is
# painted (the last page's first family: some keys turn to pages not made ahead); find_unpainted_ms
# the same without the paint. A page not made yet shows the match within a frame and the rest of
# its labels in the paints that follow: find_complete_ms is the slowest key until the whole page is
# drawn, find_typed_ms the same with a key every 100 ms (the pages the next keys may turn to are
# made ahead between keys).
# info_ms is Ctrl+I on a label until the font information window has painted its styles, details
# and waterfall: the slowest of the families the benchmark names (Noto Sans, Noto Sans CJK JP and
# Noto Serif CJK SC from their 20-MB collections, the Type 1 Nimbus Sans [urw], DejaVu Sans), those
# the set has.
# narrow_ms is View > Only Fonts That Have the Text with a text of 20 characters until page 1 is
# painted, its images made anew (as for reset_ms); narrow_mb the memory that adds, narrow_families
# the families that have the text.
# print_ms is Print This Page on the printable display's first page (print_labels labels), as the
# menu command prints it, until the job is in the queue of the private print server (CUPS with a
# PDF printer) that the benchmark starts; without cupsd the column is left out.
# Then, with that print server: print_dense_ms, Ctrl+P on a printable page full of short labels
# (280 of a set of 290) until the job is in the queue; BENCH_DENSE=0 leaves it out, BENCH_SETS=" "
# runs it alone.
# Two floors are measured in the same runs: compare against them, the machines are shared and
# noisy. floor_ms is the least any viewer must do on the same set (fontconfig list, one FreeType
# face per family). The Qt floor (bench/qt_floor.cpp) is a Qt program and nothing more: a
# maximized main window with the frame's five menus and a tool strip, and one child that paints
# once, started with the same fonts and settings as the program and read as the program's start
# is: qt_floor_ms from launch to the child painted on screen, qt_floor_idle_ms and qt_floor_cpu_ms
# to idle, qt_floor_rss_mb its peak resident memory.
# open_files_ms is the start with the set's font folder on the command line (`typorama FOLDER`, the
# installed fonts being the fallback face alone) to page 1, a later start as start_ms is;
# install_ms is Install for Me of those files into an empty font folder of the user's, fontconfig's
# reading them included.
# BENCH_SETS (default "100 1000 5000 10000 real") and BENCH_RUNS (default 5) change what is run.
# BENCH_WM is the window manager the program starts under: openbox (default), xfwm4, fluxbox,
# icewm, i3, or none; the benchmark installs it when it is missing.
# BENCH_WRAP is a command the timed later start runs under, to look into it (a heap profiler such as
# "heaptrack -o FILE"); its figures are then the tool's, not the program's.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/lib.sh"
source "$root/scripts/cups.sh"
build=${TYPORAMA_BUILD_DIR:-$root/build}
sets=${BENCH_SETS:-100 1000 5000 10000 real}
runs=${BENCH_RUNS:-5}
wm=${BENCH_WM:-openbox}
cache=${BENCH_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/typorama-bench}
case $wm in
    openbox | xfwm4 | fluxbox | icewm | i3 | none) ;;
    *) die "BENCH_WM: unknown window manager '$wm' (openbox, xfwm4, fluxbox, icewm, i3 or none)" ;;
esac

# Installs the Debian packages named that are not installed yet.
install_missing() {
    local p missing=()
    for p in "$@"; do
        [ "$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)" = installed ] || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    step "Installing ${missing[*]}"
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null \
        || { apt-get update -qq && DEBIAN_FRONTEND=noninteractive \
            apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null; } \
        || die "could not install ${missing[*]}"
}

{
    step "Checking Debian packages"
    "$root/scripts/install-deps.sh"
    case $wm in
        none | openbox) ;;
        i3) install_missing i3-wm i3status ;;
        *) install_missing "$wm" ;;
    esac
    build_project "$root" "$build"
} >&2
bench="$build/bin/typorama-bench"
qt_floor="$build/bin/typorama-qt-floor"

# The real set: the packages of bench/real-fonts.txt downloaded into CACHE/debs (once), unpacked
# into CACHE/real (again when the list changes), with a fonts.conf that names only that folder and
# a fontconfig cache beside it. Prints the set's folder.
real_set() {
    local cache=$1 list="$root/bench/real-fonts.txt" p deb packages missing=()
    local set_dir="$cache/real"
    mapfile -t packages < <(grep -v -E '^\s*(#|$)' "$list")
    mkdir -p "$cache/debs"
    for p in "${packages[@]}"; do
        compgen -G "$cache/debs/${p}_*.deb" >/dev/null || missing+=("$p")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        step "Downloading ${#missing[@]} font packages into $cache/debs"
        (
            cd "$cache/debs"
            apt-get download -qq "${missing[@]}" 2>/dev/null \
                || { apt-get update -qq && apt-get download -qq "${missing[@]}"; }
        ) >/dev/null || die "could not download the font packages"
    fi
    if ! cmp -s "$list" "$set_dir/packages.txt"; then
        step "Unpacking ${#packages[@]} font packages into $set_dir"
        rm -rf "$set_dir"
        mkdir -p "$set_dir/root"
        for p in "${packages[@]}"; do
            for deb in "$cache/debs/${p}"_*.deb; do
                dpkg-deb -x "$deb" "$set_dir/root"
            done
        done
        cp "$list" "$set_dir/packages.txt"
    fi
    # As a desktop's configuration: light hinting, "sans-serif" after every request, and generic
    # families meaning faces of the set. Bitmap fonts are kept: they are part of what is measured.
    cat >"$set_dir/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>$set_dir/root/usr/share/fonts</dir>
  <cachedir>$set_dir/cache</cachedir>
  <match target="pattern">
    <edit name="hintstyle" mode="append"><const>hintslight</const></edit>
  </match>
  <match target="pattern">
    <edit name="family" mode="append_last"><string>sans-serif</string></edit>
  </match>
  <alias><family>sans-serif</family><prefer><family>Noto Sans</family><family>DejaVu Sans</family></prefer></alias>
  <alias><family>serif</family><prefer><family>Noto Serif</family><family>DejaVu Serif</family></prefer></alias>
  <alias><family>monospace</family><prefer><family>Noto Sans Mono</family><family>DejaVu Sans Mono</family></prefer></alias>
</fontconfig>
CONF
    step "Filling fontconfig's cache of the real set (once)"
    "$bench" fill-cache "$set_dir/fonts.conf" || die "could not fill the real set's fontconfig cache"
    printf '%s\n' "$set_dir" >&3
}

work=$(make_runtime_dir)
export XDG_RUNTIME_DIR="$work"
# The program makes a folder in the user's documents; keep that out of the real home.
export HOME="$work/home"
mkdir -p "$HOME"
# CUPS runs its filters as an unprivileged user, who cannot enter the private runtime folder.
cups_dir=$(mktemp -d /tmp/typorama-cups.XXXXXX)
cleanup() {
    stop_pid "${WM_PID:-}"
    stop_pid "${XVFB_PID:-}"
    stop_cups
    rm -rf "$work" "$cups_dir"
}
trap cleanup EXIT

# Starts window manager $1 on $DISPLAY (none: nothing) and waits until it manages the screen;
# sets WM_PID.
start_wm() {
    local i
    case $1 in
        none) return 0 ;;
        openbox) start_openbox; return 0 ;;
        i3)
            # A desktop's i3: each window a tile, the bar at the bottom, no first-start wizard.
            printf 'font pango:DejaVu Sans 9\nbar {\n    status_command i3status\n}\n' >"$work/i3.conf"
            i3 -c "$work/i3.conf" >/dev/null 2>&1 &
            ;;
        xfwm4) xfwm4 --compositor=off --sm-client-disable >/dev/null 2>&1 & ;;
        fluxbox) fluxbox >/dev/null 2>&1 & ;;
        icewm) icewm >/dev/null 2>&1 & ;;
    esac
    WM_PID=$!
    for i in $(seq 1 200); do
        if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
            sleep 0.5 # its panels and bars come up too
            return 0
        fi
        kill -0 "$WM_PID" 2>/dev/null || die "$1 did not start"
        sleep 0.05
    done
    die "$1 did not start"
}

# Page 1 "on screen" means a real X server where there is one to start.
if command -v Xvfb >/dev/null && command -v openbox >/dev/null; then
    { step "Starting Xvfb and $wm"; start_xvfb 96; start_wm "$wm"; } >&2
    platform=xcb
else
    platform=offscreen
fi
if command -v cupsd >/dev/null; then
    { step "Starting CUPS with a PDF printer as the default"; start_cups "$cups_dir"; } >&2
fi

# Medians of every column over the runs, in the order the columns first appear.
medians() {
    awk -v head="$1" '
        { for (i = 2; i <= NF; i++) { split($i, kv, "="); k = kv[1];
              if (!(k in n)) order[++cols] = k; v[k, ++n[k]] = kv[2] } }
        END {
            line = "bench " head
            for (c = 1; c <= cols; c++) {
                k = order[c]; m = n[k]
                for (i = 1; i <= m; i++) a[i] = v[k, i]
                for (i = 2; i <= m; i++) { x = a[i]; for (j = i - 1; j >= 1 && a[j] > x; j--) a[j + 1] = a[j]; a[j + 1] = x }
                med = (m % 2) ? a[(m + 1) / 2] : (a[m / 2] + a[m / 2 + 1]) / 2
                line = line sprintf(" %s=%.1f", k, med)
            }
            print line
        }'
}

# Runs a program of the benchmark as the program itself is started, with the settings of the
# desktop and the fonts of FONTCONFIG_FILE; the measurements it keeps between starts stay in the
# run's folder. Prints its line without the leading "bench".
run_started() {
    local line
    line=$(XDG_CACHE_HOME="$work/cache" QT_QPA_PLATFORM=$platform QT_ENABLE_HIGHDPI_SCALING=0 \
        "$@" 2>"$work/program.log") || { cat "$work/program.log" >&2; return 1; }
    printf '%s\n' "${line#bench }"
}

# The program on the font files of folder $1 (not installed), a later start; prints its columns.
run_open_files() {
    FONTCONFIG_FILE="$work/open-set/fonts.conf" run_started "$bench" open-files "$1" >/dev/null || return 1
    FONTCONFIG_FILE="$work/open-set/fonts.conf" run_started "$bench" open-files "$1"
}

# Runs the floors and the program on the font set of FONTCONFIG_FILE, whose fonts are in folder $2;
# prints the medians.
measure_set() {
    local name=$1 fonts=$2 samples="" floor qt program opened
    for _ in $(seq "$runs"); do
        floor=$("$bench" floor)
        # The first start on these fonts, with no measurements kept from an earlier one; then a
        # start as every later one is, on what the first kept, right after the Qt floor's.
        rm -rf "$work/cache"
        first=$(run_started "$bench" program) || die "benchmark run failed"
        first=${first#*start_ms=}
        qt=$(run_started "$qt_floor") || die "the Qt floor failed"
        program=$(run_started ${BENCH_WRAP:-} "$bench" program) || die "benchmark run failed"
        opened=$(run_open_files "$fonts") || die "benchmark run failed"
        samples+="$floor $qt start_first_ms=${first%% *} $program $opened"$'\n'
    done
    printf '%s' "$samples" | medians "set=$name wm=$wm"
}

# The installed fonts while a set's files are opened: the fallback face alone.
[ -z "${sets// /}" ] || "$bench" make-open-set "$work/open-set" >&2
for set in $sets; do
    if [ "$set" = real ]; then
        set_dir=$(real_set "$cache" 3>&1 >&2)
        export FONTCONFIG_FILE="$set_dir/fonts.conf"
        fonts_dir="$set_dir/root/usr/share/fonts"
    else
        set_dir="$work/set-$set"
        step "Font set of $set families" >&2
        "$bench" make-set "$set_dir" "$set" >&2
        export FONTCONFIG_FILE="$set_dir/fonts.conf"
        fonts_dir="$set_dir/fonts"
    fi
    measure_set "$set" "$fonts_dir"
    unset FONTCONFIG_FILE
    [ "$set" = real ] || rm -rf "$set_dir"
done

if [ "${BENCH_DENSE:-1}" != 0 ] && [ -n "${CUPS_SERVER:-}" ]; then
    set_dir="$work/set-dense"
    step "Font set of short names for a dense printable page" >&2
    "$bench" make-dense-set "$set_dir" >&2
    export FONTCONFIG_FILE="$set_dir/fonts.conf"
    samples=""
    for _ in $(seq "$runs"); do
        qt=$(run_started "$qt_floor") || die "the Qt floor failed"
        program=$(run_started "$bench" print-dense) || die "dense print benchmark failed"
        samples+="bench $qt $program"$'\n'
    done
    printf '%s' "$samples" | medians dense
    unset FONTCONFIG_FILE
    rm -rf "$set_dir"
fi
