#!/usr/bin/env bash
# "Varonel.exe S" with the two scaled types on the 1024 x 768 screen: type 9 covers the screen,
# type 10 shows the whole picture on the background colour. The file is compared with what
# ImageMagick's Lanczos filter makes of the same picture in linear light; a photo stored turned
# is scaled upright, a transparent PNG (decoded by the system's codecs) shows the background
# through; and a screenshot of Wine's desktop shows each type as the desktop draws it.
source "$(dirname "$0")/lib.sh"

dir=$(install_varonel Scaled)
wine reg add 'HKCU\Control Panel\Colors' /v Background /t REG_SZ /d '58 110 165' /f >/dev/null 2>&1
# A portrait photo-like picture, larger than the screen, with four different corners and fine
# texture; scaled, the overflow of type 9 and the bands of type 10 come to even pixel counts, so
# that ImageMagick's centring and ours agree.
convert -size 1800x3200 xc: -sparse-color bilinear \
    '0,0 rgb(250,20,20) 1799,0 rgb(250,240,20) 0,3199 rgb(20,20,250) 1799,3199 rgb(20,230,60)' \
    \( -size 1800x3200 xc: -seed 3 +noise Random -blur 0x2 -colorspace Gray \) \
    -compose Overlay -composite -quality 92 "$dir/photo.jpg"

change() { # PICTURE TYPE
    printf '[Main]\r\nStartUp=2\r\n[StartUp]\r\nList=Varonel.lst\r\nType=%s\r\nPoint=4\r\n' "$2" \
        >"$dir/Varonel.Ini"
    printf 'C:\\Scaled\\%s\r\n' "$1" >"$dir/Varonel.lst"
    rm -f "$dir/Varonel.Bmp"
    timeout=60 run_wine "$dir/Varonel.exe" S
}
size() { identify -format '%wx%h' "$1" 2>/dev/null || echo none; }
psnr() { compare -metric PSNR "$1" "$2" null: 2>&1 | awk '{ print ($1 ~ /inf/) ? 99 : int($1) }' || true; }

# ImageMagick's Lanczos in linear light: the same job done independently.
convert "$dir/photo.jpg" -colorspace RGB -filter Lanczos -resize '1024x768^' -colorspace sRGB \
    -gravity center -extent 1024x768 -type TrueColor "BMP3:$dir/fill.bmp"
convert "$dir/photo.jpg" -colorspace RGB -filter Lanczos -resize '1024x768' -colorspace sRGB \
    -background 'rgb(58,110,165)' -gravity center -extent 1024x768 -type TrueColor \
    "BMP3:$dir/fit.bmp"
for case in "9 fill" "10 fit"; do
    set -- $case
    change photo.jpg "$1"
    cp "$dir/Varonel.Bmp" "$dir/type$1.bmp"
    db=$(psnr "$dir/Varonel.Bmp" "$dir/$2.bmp")
    check "type $1: a 1024 x 768 file like ImageMagick's $2 ($db dB)" \
        test "$(size "$dir/Varonel.Bmp")" = 1024x768 -a "${db:-0}" -ge 35
    check "type $1 is shown once, centred" \
        test "$(desktop_value WallpaperStyle)$(desktop_value TileWallpaper)" = 00
done
# Type 10 leaves the background beside the 432 x 768 picture.
check "type 10: background beside the picture" \
    test "$(pixel "$dir/type10.bmp" 100 384)" = "srgb(58,110,165)" -a \
    "$(pixel "$dir/type10.bmp" 1000 384)" = "srgb(58,110,165)"

# Stored turned a quarter clockwise and tagged so (orientation 6): upright it is a landscape
# 300 x 200, so type 10 leaves bands above and below, not beside.
convert -size 300x200 xc: -sparse-color bilinear \
    '0,0 rgb(250,20,20) 299,0 rgb(250,240,20) 0,199 rgb(20,20,250) 299,199 rgb(20,230,60)' \
    -rotate 270 -strip -quality 92 "$dir/plain.jpg"
{
    printf '\xff\xd8\xff\xe1\x00\x22Exif\x00\x00MM\x00\x2a\x00\x00\x00\x08'
    printf '\x00\x01\x01\x12\x00\x03\x00\x00\x00\x01\x00\x06\x00\x00'
    printf '\x00\x00\x00\x00'
    tail -c +3 "$dir/plain.jpg"
} >"$dir/turned.jpg"
change turned.jpg 10
check "turned photo, type 10: bands above and below" \
    test "$(pixel "$dir/Varonel.Bmp" 512 20)" = "srgb(58,110,165)" -a \
    "$(pixel "$dir/Varonel.Bmp" 10 384)" != "srgb(58,110,165)"
top_left=$(convert "$dir/Varonel.Bmp" -format '%[fx:int(255*p{20,70}.r)] %[fx:int(255*p{20,70}.b)]' info:)
check "turned photo, type 10: red at the upright top left ($top_left)" \
    test "${top_left% *}" -gt 200 -a "${top_left#* }" -lt 80

# A PNG whose right half is clear: the background shows through it.
convert -size 200x100 'xc:rgb(240,40,40)' -alpha set -region 100x100+100+0 -channel A \
    -evaluate set 0 +channel +region PNG32:"$dir/clear.png"
change clear.png 9
check "transparent PNG, type 9: picture left, background right" \
    test "$(pixel "$dir/Varonel.Bmp" 100 384)" = "srgb(240,40,40)" -a \
    "$(pixel "$dir/Varonel.Bmp" 900 384)" = "srgb(58,110,165)"

# On the desktop: each type as Wine's desktop draws the file.
mkdir -p "$SHOTS"
for type in 9 10; do
    change photo.jpg "$type"
    start_desktop "$HELPERS/idle.exe" 600
    desktop=$!
    shot="$dir/desktop-$type.png"
    diff=""
    shown() {
        local x y
        read -r x y _ < <(geometry "$(desktop_window)") || return 1
        shoot "$shot" || return 1
        # Above the taskbar, the desktop is the file pixel for pixel.
        convert "$shot" -crop "1024x700+$x+$y" +repage "$dir/shown.png"
        convert "$dir/Varonel.Bmp" -crop 1024x700+0+0 +repage "$dir/file-part.png"
        diff=$(compare -metric AE "$dir/shown.png" "$dir/file-part.png" null: 2>&1 || true)
        test "$diff" = 0
    }
    wait_for 60 shown || true
    check "the desktop shows type $type's file (pixels differing: $diff)" test "$diff" = 0
    cp "$shot" "$SHOTS/scaled-type$type.png" 2>/dev/null || true
    wineserver -k 2>/dev/null || true
    wait "$desktop" 2>/dev/null || true
done
finish
