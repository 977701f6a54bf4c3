#!/usr/bin/env bash
# cpack -G DEB builds a package with the right control fields, the right files and exactly the
# dependencies the program needs; unpacked (never installed on this machine), it starts.
# When every check passes, the package and its unpacked tree are left in OUT_DIR (as OUT_DIR/*.deb
# and OUT_DIR/root) for tst_packaged, which runs them on the display.
# Usage: check-deb.sh BUILD_DIR APP_ID VERSION OUT_DIR
set -euo pipefail
source "$(dirname "$0")/check-lib.sh"
build=$1 id=$2 version=$3 out=$4
arch=$(dpkg --print-architecture)

# Nothing of an earlier run may pass for this one's package.
rm -rf "$out"
make_scratch
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$TMP_ROOT/pkg" >"$TMP_ROOT/cpack.log" 2>&1 \
    || { cat "$TMP_ROOT/cpack.log"; fail "cpack failed"; }
debs=("$TMP_ROOT"/pkg/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made ${#debs[@]} packages: ${debs[*]}"
deb=${debs[0]}
[ "$(basename "$deb")" = "typorama_${version}_${arch}.deb" ] || fail "the package is named $(basename "$deb")"
pass "cpack made $(basename "$deb")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = typorama ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
for f in Maintainer Description Section Homepage Installed-Size; do
    [ -n "$(field "$f")" ] || fail "the control field $f is empty"
done
for f in Pre-Depends Recommends Suggests Conflicts Breaks Replaces Provides; do
    [ -z "$(field "$f")" ] || fail "unexpected control field $f: $(field "$f")"
done
members=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | sed 's|^\./||' | grep -v '^$' | LC_ALL=C sort | tr '\n' ' ')
[ "$members" = "control md5sums " ] || fail "control members: $members"
pass "control fields (typorama $version $arch), no maintainer scripts"

# lintian as Debian's archive runs it: no errors, no warnings; the informational notes left are
# listed.
notes=$(lintian --display-info --fail-on error,warning "$deb" 2>"$TMP_ROOT/lintian.err") \
    || fail "lintian: $notes $(cat "$TMP_ROOT/lintian.err")"
pass "lintian: no errors or warnings${notes:+; notes: $(tr '\n' ' ' <<<"$notes")}"

# Depends: every library the program loads must be covered by its package, and nothing else may
# be there beyond the libraries the program is built on.
mapfile -t depends < <(field Depends | tr ',' '\n' | sed 's/(.*)//; s/[[:space:]]//g' | grep -v '^$')
allowed='^(libqt6(core|gui|widgets|printsupport)6(t64)?|libcups2|libfontconfig1|libfreetype6|libharfbuzz0b|libharfbuzz-subset0|zlib1g|libc6|libstdc\+\+6|libgcc-s1)$'
for d in "${depends[@]}"; do
    [[ $d =~ $allowed ]] || fail "unexpected dependency $d (Depends: $(field Depends))"
done

dpkg-deb -x "$deb" "$TMP_ROOT/root"
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
mapfile -t needed < <(readelf -d "$TMP_ROOT/root/usr/bin/typorama" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
[ ${#needed[@]} -gt 0 ] || fail "the program names no libraries"
# One query for all: "pkg:arch[, pkg:arch]: /path" per library file.
shipped=$(dpkg-query -S "${needed[@]/#/*/$multiarch/}" 2>/dev/null | grep ': /' || true)
for soname in "${needed[@]}"; do
    owners=$(awk -v tail="/$multiarch/$soname" 'substr($0, length($0) - length(tail) + 1) == tail' <<<"$shipped" \
        | sed 's/: \/.*//; s/, /\n/g' | sed 's/:.*//' | LC_ALL=C sort -u)
    [ -n "$owners" ] || fail "no installed package ships $soname"
    covered=
    for d in "${depends[@]}"; do
        grep -qxF "$d" <<<"$owners" && covered=1
    done
    [ -n "$covered" ] || fail "$soname (from $(echo $owners)) is not in Depends: $(field Depends)"
done
pass "Depends covers every library the program loads and nothing else: $(field Depends)"

# The program as Debian builds its own: stripped but for its build id, and hardened.
program=$TMP_ROOT/root/usr/bin/typorama
! readelf -S "$program" | grep -qE '\.(symtab|debug_info)' || fail "the program is not stripped"
readelf -n "$program" | grep -q 'Build ID:' || fail "the program has no build id"
readelf -h "$program" | grep -q 'DYN (Position-Independent Executable' || fail "the program is not position-independent"
readelf -l "$program" | grep -q GNU_RELRO || fail "the program has no read-only relocations"
readelf -d "$program" | grep -qE '\(FLAGS(_1)?\).*\bNOW\b' || fail "the program's symbols are not bound at start"
dynsyms=$(readelf --dyn-syms -W "$program")
grep -q '__stack_chk_fail' <<<"$dynsyms" || fail "the program has no stack protection"
grep -qE '__[a-z0-9_]+_chk@' <<<"$dynsyms" || fail "the program uses no checked (fortified) functions"
pass "stripped with its build id; PIE, relro, bind-now, stack protector, fortified functions"

# Contents: the same files as a plain install, owned by root.
bad_owner=$(dpkg-deb -c "$deb" | awk '$2 != "root/root"')
[ -z "$bad_owner" ] || fail "files not owned by root: $bad_owner"
check_tree "$TMP_ROOT/root" "$id" "$version"

# The unpacked program starts on its own (the offscreen platform needs no display) and keeps
# running until it is ended. Start-up makes the "Typorama" folder in the documents folder, which
# tells that it got that far.
home=$TMP_ROOT/home
mkdir -p "$home/Documents" "$TMP_ROOT/run"
chmod 700 "$TMP_ROOT/run"
env HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_RUNTIME_DIR="$TMP_ROOT/run" QT_QPA_PLATFORM=offscreen \
    "$TMP_ROOT/root/usr/bin/typorama" >"$TMP_ROOT/run.log" 2>&1 &
pid=$!
stop() {
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}
trap 'stop; rm -rf "$TMP_ROOT"' EXIT
for _ in $(seq 1 200); do
    [ -d "$home/Documents/Typorama" ] && break
    kill -0 "$pid" 2>/dev/null || { cat "$TMP_ROOT/run.log"; fail "the program ended at start"; }
    sleep 0.1
done
[ -d "$home/Documents/Typorama" ] || { cat "$TMP_ROOT/run.log"; fail "the program did not get through start-up in 20 s"; }
sleep 1
kill -0 "$pid" 2>/dev/null || { cat "$TMP_ROOT/run.log"; fail "the program ended by itself"; }
stop
pass "the unpacked program starts and keeps running until ended"

mkdir -p "$out"
mv "$deb" "$out/"
mv "$TMP_ROOT/root" "$out/root"
pass "package and unpacked tree left in $out"
