#!/bin/sh
# Installs the build into a temporary prefix and checks the installed tree file by file: the program
# folder, the links in bin, the manual pages, the documents, the desktop entry, the AppStream metainfo and the icons.
# Usage: test_install.sh CMAKE BUILD_DIR SOURCE_DIR HAS_EXTRACT(0|1)
set -eu
cmake=$1
build=$2
source=$3
has_extract=$4

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
prefix=$root/usr
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

"$cmake" --install "$build" --prefix "$prefix" >"$root/install.log" || {
    cat "$root/install.log"
    exit 1
}

# The installed tree must hold exactly these files, folders and links: anything missing or extra fails.
programs="quillory"
[ "$has_extract" = 1 ] && programs="$programs quillory-extract"
{
    echo bin
    echo lib
    echo lib/quillory
    echo lib/quillory/Languages
    for f in "$source"/resources/Languages/*; do echo "lib/quillory/Languages/$(basename "$f")"; done
    echo lib/quillory/libpdfium.so
    echo lib/quillory/libquillory-ocr.so
    echo lib/quillory/license.txt
    for p in $programs; do
        echo "bin/$p"
        echo "lib/quillory/$p"
        echo "share/man/man1/$p.1.gz"
    done
    echo share
    echo share/man
    echo share/man/man1
    echo share/doc
    echo share/doc/quillory
    echo share/doc/quillory/copyright
    echo share/doc/quillory/changelog.gz
    echo share/lintian
    echo share/lintian/overrides
    echo share/lintian/overrides/quillory
    echo share/applications
    echo share/applications/quillory.desktop
    echo share/metainfo
    echo share/metainfo/com.kalvaro.Quillory.metainfo.xml
    echo share/icons
    echo share/icons/hicolor
    echo share/icons/hicolor/scalable
    echo share/icons/hicolor/scalable/apps
    echo share/icons/hicolor/scalable/apps/quillory.svg
    for size in 16 32 48 64 128 256; do
        echo "share/icons/hicolor/${size}x${size}"
        echo "share/icons/hicolor/${size}x${size}/apps"
        echo "share/icons/hicolor/${size}x${size}/apps/quillory.png"
    done
} | LC_ALL=C sort >"$root/expected"
(cd "$prefix" && find . -mindepth 1 | sed 's|^\./||' | LC_ALL=C sort) >"$root/actual"
diff "$root/expected" "$root/actual" || fail "the installed tree differs (< expected, > installed)"

# Each link in bin is relative and resolves to the executable in the program folder, which the program
# takes as its own folder.
for p in $programs; do
    [ -L "$prefix/bin/$p" ] || fail "bin/$p is not a symbolic link"
    [ "$(readlink "$prefix/bin/$p")" = "../lib/quillory/$p" ] || fail "bin/$p links to $(readlink "$prefix/bin/$p")"
    [ "$(readlink -f "$prefix/bin/$p")" = "$(readlink -f "$prefix/lib/quillory/$p")" ] ||
        fail "bin/$p does not resolve to lib/quillory/$p"
    [ -f "$prefix/lib/quillory/$p" ] && [ -x "$prefix/lib/quillory/$p" ] || fail "lib/quillory/$p is not an executable"
done
# Each manual page is the program's own: its synopsis is what --help says.
for p in $programs; do
    page=$prefix/share/man/man1/$p.1.gz
    [ -f "$page" ] || continue
    gzip -dc "$page" | grep -qF '\fI\,--version | --help\/\fR' || fail "the manual page of $p lacks its synopsis"
done
head -n 1 "$prefix/share/doc/quillory/copyright" |
    grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "the copyright file is not in Debian's machine-readable format"
cmp -s "$source/LICENSE" "$prefix/lib/quillory/license.txt" || fail "license.txt is not the licence"
cmp -s "$build/bin/libpdfium.so" "$prefix/lib/quillory/libpdfium.so" || fail "libpdfium.so is not the built one"

# Each PNG icon has the size of its folder: width and height are the big-endian words at bytes 16 and 20.
for size in 16 32 48 64 128 256; do
    png=$prefix/share/icons/hicolor/${size}x${size}/apps/quillory.png
    [ -f "$png" ] || continue
    dims=$(od -An -tu1 -j16 -N8 "$png" | awk '{ print $3 * 256 + $4 "x" $7 * 256 + $8 }')
    [ "$dims" = "${size}x${size}" ] || fail "quillory.png for ${size}x${size} is $dims"
done

desktop=$prefix/share/applications/quillory.desktop
# Open With: the entry takes PDF files and hands them to the program as local paths.
grep -qx 'Exec=quillory %F' "$desktop" || fail "the desktop entry does not pass the files to quillory"
grep -qx 'MimeType=application/pdf;' "$desktop" || fail "the desktop entry does not offer to open PDF files"
grep -qx 'Icon=quillory' "$desktop" || fail "the desktop entry does not name the icon quillory"

# The validators come from desktop-file-utils and appstream; --no-net keeps appstreamcli from checking URLs.
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$desktop" || fail "desktop-file-validate"
else
    echo "desktop-file-validate is not installed: not run"
fi
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$prefix/share/metainfo/com.kalvaro.Quillory.metainfo.xml" ||
        fail "appstreamcli validate"
else
    echo "appstreamcli is not installed: not run"
fi

[ "$failures" -eq 0 ] || exit 1
echo "installed tree, links and metadata are correct"
