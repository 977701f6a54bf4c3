#!/usr/bin/env bash
# Fails when a C++ file of the project is not formatted as .clang-format says (Debian's
# clang-format 14); prints the files and the first lines that differ.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
command -v clang-format >/dev/null || { echo "error: clang-format is missing (scripts/packages.txt)" >&2; exit 1; }
mapfile -t files < <(git ls-files '*.cpp' '*.h' 2>/dev/null || find . -name '*.cpp' -o -name '*.h' | grep -v '^./build')
bad=()
for f in "${files[@]}"; do
    clang-format --dry-run -Werror "$f" >/dev/null 2>&1 || bad+=("$f")
done
if [ ${#bad[@]} -gt 0 ]; then
    echo "error: ${#bad[@]} file(s) not formatted; run: clang-format -i ${bad[*]}" >&2
    clang-format --dry-run "${bad[0]}" 2>&1 | head -n 12 >&2
    exit 1
fi
echo "    ${#files[@]} files formatted as .clang-format says"
