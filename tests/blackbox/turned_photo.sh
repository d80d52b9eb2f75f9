#!/usr/bin/env bash
# "Varonel.exe S" with photos that a camera stored turned and tagged with their Exif
# orientation: the wallpaper shows them upright, checked pixel for pixel against what djpeg
# decodes of the stored file, turned by ImageMagick. The enlarged type goes to the file band by
# band as decoded; the centred type is drawn on a canvas from the part shown.
source "$(dirname "$0")/lib.sh"

dir=$(install_varonel Turned)
wine reg add 'HKCU\Control Panel\Colors' /v Background /t REG_SZ /d '58 110 165' /f >/dev/null 2>&1
# The upright photo, a portrait 120 x 200 with four different corners.
convert -size 120x200 xc: -sparse-color bilinear \
    '0,0 rgb(250,20,20) 119,0 rgb(250,240,20) 0,199 rgb(20,20,250) 119,199 rgb(20,230,60)' \
    "$dir/upright.png"

# stored ORIENTATION UNDO-OPTION: the file a camera would write, holding the photo turned so
# that showing it as ORIENTATION says makes it upright again, and tagged so.
stored() {
    local orientation=$1 undo=$2
    convert "$dir/upright.png" $undo -strip -quality 92 -sampling-factor 2x2 "$dir/plain.jpg"
    # The Exif block: big-endian TIFF with one directory holding the orientation tag alone.
    {
        printf '\xff\xd8\xff\xe1\x00\x22Exif\x00\x00MM\x00\x2a\x00\x00\x00\x08'
        printf "\\x00\\x01\\x01\\x12\\x00\\x03\\x00\\x00\\x00\\x01\\x00\\x0$orientation\\x00\\x00"
        printf '\x00\x00\x00\x00'
        tail -c +3 "$dir/plain.jpg"
    } >"$dir/photo.jpg"
    # What the stored pixels are once decoded, and turned back.
    djpeg -pnm -outfile "$dir/stored.ppm" "$dir/plain.jpg"
}

change() { # TYPE
    printf '[Main]\r\nStartUp=2\r\n[StartUp]\r\nList=Varonel.lst\r\nType=%s\r\nPoint=4\r\n' "$1" \
        >"$dir/Varonel.Ini"
    printf 'C:\\Turned\\photo.jpg\r\n' >"$dir/Varonel.lst"
    rm -f "$dir/Varonel.Bmp"
    timeout=60 run_wine "$dir/Varonel.exe" S
}
differing() { compare -metric AE "$1" "$2" null: 2>&1 || true; }

# Orientation 6: shown turned a quarter clockwise; orientation 3: half round.
for case in "6 -rotate_270 -rotate_90" "3 -rotate_180 -rotate_180"; do
    set -- $case
    orientation=$1 undo=${2/_/ } turn=${3/_/ }
    stored "$orientation" "$undo"
    convert "$dir/stored.ppm" $turn "$dir/expected.ppm"

    change 2
    diff=$(differing "$dir/Varonel.Bmp" "$dir/expected.ppm")
    check "orientation $orientation, enlarged: the upright 120 x 200 photo (pixels differing: $diff)" \
        test "$(identify -format '%wx%h' "$dir/Varonel.Bmp" 2>/dev/null) $diff" = "120x200 0"

    change 0
    convert -size 1024x768 'xc:rgb(58,110,165)' "$dir/expected.ppm" -geometry +452+284 \
        -composite -type TrueColor "BMP3:$dir/expected.bmp"
    diff=$(differing "$dir/Varonel.Bmp" "$dir/expected.bmp")
    check "orientation $orientation, centred: upright on the screen (pixels differing: $diff)" \
        test "$diff" = 0
done
finish
