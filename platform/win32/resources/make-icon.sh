#!/usr/bin/env bash
# Draws the program's icon (a framed landscape: sky, sun, hills) at 32 x 32 and 16 x 16 and
# packs both into Varonel.ico. Run by hand after changing the drawing; the .ico is committed.
set -euo pipefail
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
draw() { # size frame
    local s=$1 f=$2 e=$(($1 - 1))
    convert -size "${s}x${s}" xc:none \
        -fill '#3b2a1a' -draw "roundrectangle 0,0 $e,$e 2,2" \
        -fill '#7ec8f0' -draw "rectangle $f,$f $((e - f)),$((e - f))" \
        -fill '#ffd23f' -draw "circle $((s * 2 / 3)),$((s / 3)) $((s * 2 / 3 + s / 8)),$((s / 3))" \
        -fill '#3f9b3f' -draw "ellipse $((s / 3)),$((e - f)) $((s / 2)),$((s / 3)) 180,360" \
        -fill '#2e7d32' -draw "ellipse $((s * 3 / 4)),$((e - f)) $((s / 3)),$((s / 4)) 180,360" \
        -fill none -stroke '#3b2a1a' -strokewidth "$f" -draw "rectangle $((f / 2)),$((f / 2)) $((e - f / 2)),$((e - f / 2))" \
        "PNG32:$tmp/$s.png"
}
draw 32 3
draw 16 2
convert "$tmp/16.png" "$tmp/32.png" Varonel.ico
