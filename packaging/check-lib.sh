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

    check_opens_fonts "$prefix/share" "$id"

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

# check_opens_fonts SHARE ID: with only this desktop entry in the desktop's data folders (and the
# system's MIME types), a font file's default program is Typorama, and launching the entry with
# font files hands them over as they are. A stand-in "typorama" first on PATH writes down its
# arguments (the desktop lists an entry only when its program is found).
check_opens_fonts() {
    local share=$1 id=$2 d type out
    d=$(mktemp -d "$TMP_ROOT/desktop.XXXXXX")
    mkdir -p "$d/data/applications" "$d/home" "$d/config" "$d/bin"
    cp "$share/applications/$id.desktop" "$d/data/applications/"
    ln -s /usr/share/mime "$d/data/mime"
    update-desktop-database "$d/data/applications" || fail "update-desktop-database failed"
    printf '#!/bin/sh\nprintf "%%s\\n" "$@" >"%s/args"\n' "$d" >"$d/bin/typorama"
    chmod +x "$d/bin/typorama"
    desktop() {
        env -i PATH="$d/bin:/usr/bin:/bin" HOME="$d/home" XDG_DATA_HOME="$d/home" XDG_CONFIG_HOME="$d/config" \
            XDG_CONFIG_DIRS="$d/config" XDG_DATA_DIRS="$d/data" "$@"
    }
    for type in font/ttf font/otf font/collection font/woff font/woff2 application/x-font-type1 \
        application/x-font-pcf application/x-font-bdf; do
        out=$(desktop gio mime "$type" 2>&1)
        grep -q "^Default application for .*: $id.desktop\$" <<<"$out" || fail "gio mime $type: $out"
    done
    pass "the desktop opens every font type with Typorama"

    desktop gio launch "$d/data/applications/$id.desktop" "$d/one font.ttf" "$d/two.otf" \
        || fail "gio launch failed"
    for _ in $(seq 1 50); do [ -s "$d/args" ] && break; sleep 0.1; done
    [ "$(cat "$d/args" 2>/dev/null)" = "$d/one font.ttf"$'\n'"$d/two.otf" ] \
        || fail "gio launch gave the program: $(cat "$d/args" 2>/dev/null)"
    pass "launched from the desktop with font files, the program gets them"
}
