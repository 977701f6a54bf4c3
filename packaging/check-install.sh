#!/usr/bin/env bash
# cmake --install into a scratch prefix puts every file where it belongs, and the desktop entry
# and the metainfo pass their validators. Usage: check-install.sh BUILD_DIR APP_ID VERSION
set -euo pipefail
source "$(dirname "$0")/check-lib.sh"
build=$1 id=$2 version=$3

make_scratch
cmake --install "$build" --prefix "$TMP_ROOT/root/usr" >"$TMP_ROOT/install.log" 2>&1 \
    || { cat "$TMP_ROOT/install.log"; fail "cmake --install failed"; }
check_tree "$TMP_ROOT/root" "$id" "$version"
