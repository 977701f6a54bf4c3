#!/usr/bin/env bash
# Benchmarks Typorama on generated font sets and prints one line per set, each value the median of
# several runs (one process per run), for example:
#   bench families=5000 floor_ms=… start_ms=… measure_ms=… prepare_ahead_ms=… page_turn_ms=…
#         page_turn_cold_ms=… find_ms=… find_unpainted_ms=… label_click_ms=… sample_all_ms=…
#         reset_ms=… to_printable_ms=… to_normal_ms=… print_ms=… rss_mb=…
#   bench families=dense print_dense_labels=… print_dense_ms=… print_dense_cpu_ms=…
# page_turn_ms is a page made ahead while page 1 was on view (prepare_ahead_ms: how long that took);
# page_turn_cold_ms a page turned to before its images were made.
# find_ms is the slowest key while a family's name is typed into the find bar, until its match is
# painted (the last page's first family: some keys turn to pages not made ahead); find_unpainted_ms
# the same without the paint.
# Then, with a private print server (CUPS with a PDF printer): print_dense_ms, Ctrl+P on a printable
# page full of short labels (280 of a set of 290) until the job is in the queue; BENCH_DENSE=0
# leaves it out, BENCH_SETS=" " runs it alone.
# floor_ms is the least any viewer must do on the same set (fontconfig list, one FreeType face per
# family), measured in the same run: compare against it, the machines are shared and noisy.
# BENCH_SETS (default "100 1000 5000 10000") and BENCH_RUNS (default 5) change what is run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/lib.sh"
source "$root/scripts/cups.sh"
build=${TYPORAMA_BUILD_DIR:-$root/build}
sets=${BENCH_SETS:-100 1000 5000 10000}
runs=${BENCH_RUNS:-5}

{
    step "Checking Debian packages"
    "$root/scripts/install-deps.sh"
    build_project "$root" "$build"
} >&2
bench="$build/bin/typorama-bench"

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

# Page 1 "on screen" means a real X server where there is one to start.
if command -v Xvfb >/dev/null && command -v openbox >/dev/null; then
    { step "Starting Xvfb and openbox"; start_xvfb 96; start_openbox; } >&2
    platform=xcb
else
    platform=offscreen
fi
if command -v cupsd >/dev/null; then
    { step "Starting CUPS with a PDF printer as the default"; start_cups "$cups_dir"; } >&2
fi

# Medians of every column over the runs, in the order the columns first appear.
medians() {
    awk -v families="$1" '
        { for (i = 2; i <= NF; i++) { split($i, kv, "="); k = kv[1];
              if (!(k in n)) order[++cols] = k; v[k, ++n[k]] = kv[2] } }
        END {
            line = "bench families=" families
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

for families in $sets; do
    set_dir="$work/set-$families"
    step "Font set of $families families" >&2
    "$bench" make-set "$set_dir" "$families" >&2
    export FONTCONFIG_FILE="$set_dir/fonts.conf"
    samples=""
    for _ in $(seq "$runs"); do
        floor=$("$bench" floor)
        program=$(QT_QPA_PLATFORM=$platform QT_ENABLE_HIGHDPI_SCALING=0 "$bench" program 2>"$work/program.log") \
            || { cat "$work/program.log" >&2; die "benchmark run failed"; }
        samples+="$floor ${program#bench }"$'\n'
    done
    printf '%s' "$samples" | medians "$families"
    unset FONTCONFIG_FILE
    rm -rf "$set_dir"
done

if [ "${BENCH_DENSE:-1}" != 0 ] && [ -n "${CUPS_SERVER:-}" ]; then
    set_dir="$work/set-dense"
    step "Font set of short names for a dense printable page" >&2
    "$bench" make-dense-set "$set_dir" >&2
    export FONTCONFIG_FILE="$set_dir/fonts.conf"
    samples=""
    for _ in $(seq "$runs"); do
        program=$(QT_QPA_PLATFORM=$platform QT_ENABLE_HIGHDPI_SCALING=0 "$bench" print-dense 2>"$work/program.log") \
            || { cat "$work/program.log" >&2; die "dense print benchmark failed"; }
        samples+="$program"$'\n'
    done
    printf '%s' "$samples" | medians dense
    unset FONTCONFIG_FILE
    rm -rf "$set_dir"
fi
