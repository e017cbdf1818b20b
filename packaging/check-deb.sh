#!/bin/sh
# Checks a built quillory .deb: its control data names the runtime packages, its version is the one the programs
# report, and its files lay out the program folder with the links in /usr/bin, the manual pages and the documents,
# without maintainer scripts or empty folders. Usage: check-deb.sh FILE.deb
set -eu
deb=$1
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

dpkg-deb --info "$deb"
depends=$(dpkg-deb --field "$deb" Depends)
# Linked by the program (found by dpkg-shlibdeps) and needed without linking (named in packaging/CMakeLists.txt).
for pkg in libqt6core6 libqt6gui6 libqt6widgets6 libqt6network6 libqscintilla2-qt6-15 libstdc++6 libc6 \
    libfreetype6 libjbig2dec0 libopenjp2-7 libjpeg62-turbo libgumbo1 libmujs2 zlib1g \
    libqt6svg6 qt6-translations-l10n poppler-utils fonts-liberation libtesseract5 tesseract-ocr-eng \
    tesseract-ocr-osd tesseract-ocr-deu tesseract-ocr-fra tesseract-ocr-spa tesseract-ocr-ita tesseract-ocr-por \
    tesseract-ocr-tur tesseract-ocr-ara tesseract-ocr-fas; do
    echo "$depends" | tr ',' '\n' | sed 's/^ *//; s/ .*//' | grep -qx "$pkg" || fail "Depends lacks $pkg"
done

contents=$(dpkg-deb --contents "$deb")
for path in ./usr/lib/quillory/quillory ./usr/lib/quillory/libpdfium.so ./usr/lib/quillory/libquillory-ocr.so \
    ./usr/lib/quillory/license.txt ./usr/lib/quillory/Languages/ ./usr/share/applications/quillory.desktop \
    ./usr/share/man/man1/quillory.1.gz ./usr/share/man/man1/quillory-extract.1.gz \
    ./usr/share/doc/quillory/copyright ./usr/share/doc/quillory/changelog.gz \
    ./usr/share/metainfo/com.kalvaro.Quillory.metainfo.xml ./usr/share/icons/hicolor/scalable/apps/quillory.svg \
    ./usr/share/icons/hicolor/256x256/apps/quillory.png; do
    echo "$contents" | awk '{ print $6 }' | grep -qx "$path" || fail "the package lacks $path"
done
echo "$contents" | grep -q ' \./usr/bin/quillory -> \.\./lib/quillory/quillory$' || fail "the package lacks the link /usr/bin/quillory"

echo "$contents" | grep -q ' \./usr/lib/quillory/xpdf/$' && fail "the package holds the empty folder xpdf"

# The package's version is what both programs say with --version, read from the packaged executables themselves.
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
dpkg-deb --raw-extract "$deb" "$tree"
version=$(dpkg-deb --field "$deb" Version)
for program in quillory quillory-extract; do
    said=$("$tree/usr/lib/quillory/$program" --version)
    [ "$said" = "Quillory $version" ] || fail "$program --version says \"$said\", the package is $version"
done
for script in preinst postinst prerm postrm triggers; do
    [ -e "$tree/DEBIAN/$script" ] && fail "the package has a $script"
done
[ -z "$(find "$tree" -path "$tree/DEBIAN" -prune -o -type d -empty -print)" ] || fail "the package has empty folders"

[ "$failures" -eq 0 ] || exit 1
echo "$deb: control data and files are correct"
