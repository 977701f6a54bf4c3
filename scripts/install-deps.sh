#!/usr/bin/env bash
# Installs the Debian packages listed in packages.txt that are not installed yet.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
mapfile -t wanted < <(grep -v -E '^\s*(#|$)' "$here/packages.txt")
missing=()
for p in "${wanted[@]}"; do
    status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
    [ "$status" = installed ] || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
    echo "    all ${#wanted[@]} packages present"
    exit 0
fi
[ "$(id -u)" -eq 0 ] || { echo "error: need root to install: ${missing[*]}" >&2; exit 1; }
echo "    installing ${#missing[@]} packages: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq >/dev/null
apt-get install -y -qq --no-install-recommends "${missing[@]}" >/tmp/typorama-apt.log 2>&1 \
    || { tail -n 30 /tmp/typorama-apt.log; echo "error: apt-get install failed" >&2; exit 1; }
