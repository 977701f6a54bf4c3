# Shared checks for check-install.sh and check-deb.sh. Source it; do not run it.

fail() { printf 'FAIL: %s\n' "$*" >&2; exit 1; }
pass() { printf 'PASS: %s\n' "$*"; }

# A private scratch folder, removed on exit; sets TMP_ROOT.
make_scratch() {
    TMP_ROOT=$(mktemp -d "${TMPDIR:-/tmp}/typorama-pkg.XXXXXX")
    trap 'rm -rf "$TMP_ROOT"' EXIT
}

# The files an install puts under its prefix, nothing more.
expected_files() {
    local id=$1
    printf '%s\n' \
        bin/typorama \
        "share/applications/$id.desktop" \
        "share/icons/hicolor/32x32/apps/$id.png" \
        "share/icons/hicolor/48x48/apps/$id.png" \
        "share/icons/hicolor/scalable/apps/$id.svg" \
        "share/metainfo/$id.metainfo.xml" \
        share/doc/typorama/copyright \
        share/doc/typorama/changelog.gz \
        share/man/man1/typorama.1.gz \
        share/typorama/translations/typorama_de.qm | LC_ALL=C sort
}

# png_size FILE: prints "WIDTHxHEIGHT" from the PNG header.
png_size() {
    local sig
    sig=$(od -An -tx1 -N8 "$1" | tr -d ' \n')
    [ "$sig" = 89504e470d0a1a0a ] || { echo "not-a-png"; return; }
    local w h
    w=$(od -An -tu4 --endian=big -j16 -N4 "$1" | tr -d ' ')
    h=$(od -An -tu4 --endian=big -j20 -N4 "$1" | tr -d ' ')
    echo "${w}x${h}"
}

# check_tree ROOT ID VERSION: what Typorama installed under ROOT/usr must look like.
check_tree() {
    local root=$1 id=$2 version=$3 got want out
    local prefix=$root/usr

    got=$(cd "$prefix" && find . \( -type f -o -type l \) -printf '%P\n' | LC_ALL=C sort)
    want=$(expected_files "$id")
    [ "$got" = "$want" ] || fail "installed files differ from the expected ones:
$(diff <(echo "$want") <(echo "$got"))"
    pass "exactly the expected files are installed"

    local f mode
    while IFS= read -r f; do
        mode=$(stat -c %a "$prefix/$f")
        case $f in
            bin/*) [ "$mode" = 755 ] || fail "$f has mode $mode, not 755" ;;
            *) [ "$mode" = 644 ] || fail "$f has mode $mode, not 644" ;;
        esac
    done <<<"$want"
    pass "the program is executable, the data files are not"

    ! readelf -d "$prefix/bin/typorama" | grep -E '\((RPATH|RUNPATH)\)' \
        || fail "the installed program carries a library search path"
    pass "no library search path in the installed program"

    [ "$(png_size "$prefix/share/icons/hicolor/32x32/apps/$id.png")" = 32x32 ] || fail "the 32x32 icon is not 32 x 32"
    [ "$(png_size "$prefix/share/icons/hicolor/48x48/apps/$id.png")" = 48x48 ] || fail "the 48x48 icon is not 48 x 48"
    /usr/bin/python3 - "$prefix/share/icons/hicolor/scalable/apps/$id.svg" <<'PY' || fail "the scalable icon is not an SVG"
import sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
sys.exit(0 if root.tag == "{http://www.w3.org/2000/svg}svg" and root.get("viewBox") else 1)
PY
    pass "the icons have their sizes"

    out=$(desktop-file-validate "$prefix/share/applications/$id.desktop" 2>&1) && [ -z "$out" ] \
        || fail "desktop-file-validate: $out"
    pass "desktop-file-validate"

    out=$(appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/$id.metainfo.xml" 2>&1) \
        || fail "appstreamcli validate: $out"
    # The tree check also ties the metainfo to its desktop entry.
    out=$(appstreamcli validate-tree --no-net --pedantic "$root" 2>&1) || fail "appstreamcli validate-tree: $out"
    pass "appstreamcli validate and validate-tree"

    local released
    released=$(sed -n 's/.*<release [^>]*version="\([^"]*\)".*/\1/p' "$prefix/share/metainfo/$id.metainfo.xml" | head -n1)
    [ "$released" = "$version" ] || fail "the newest release in the metainfo is '$released', the program is $version"
    pass "the metainfo's newest release is $version"
}
