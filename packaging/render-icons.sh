#!/bin/sh
# Renders the application icon's PNG sizes from icons/quillory.svg; run it after changing the SVG and commit
# the PNGs, so that building needs no renderer. rsvg-convert is in the Debian package librsvg2-bin.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
for size in 16 32 48 64 128 256; do
    mkdir -p "$here/icons/${size}x${size}"
    rsvg-convert -w "$size" -h "$size" "$here/icons/quillory.svg" -o "$here/icons/${size}x${size}/quillory.png"
done
