#!/usr/bin/env bash
# "Varonel.exe S" with the picture formats beyond BMP and JPEG, checked on Varonel.Bmp's pixels:
# a screenshot-like PNG, a PNG with transparency, the first frame of an animated GIF with a
# transparent colour, a TIFF and a JPEG under a .jfif name. Transparency shows the desktop's
# background colour.
source "$(dirname "$0")/lib.sh"

dir=$(install_varonel Formats)
pics="$dir/pictures"
mkdir -p "$pics"
background='rgb(58,110,165)'
wine reg add 'HKCU\Control Panel\Colors' /v Background /t REG_SZ /d '58 110 165' /f >/dev/null 2>&1

# Text and flat colours, as a screenshot has them.
convert -size 120x80 xc:white -fill 'rgb(30,60,210)' -draw 'rectangle 0,0 119,15' \
    -fill black -draw 'rectangle 10,30 60,34' -draw 'rectangle 10,40 90,44' PNG24:"$pics/screen.png"
# Left third opaque red, middle third half transparent green, right third clear.
convert -size 60x30 'xc:rgb(200,10,10)' -alpha set \
    -region 20x30+20+0 -fill 'rgba(10,200,10,0.5)' -draw 'color 0,0 reset' +region \
    -region 20x30+40+0 -channel A -evaluate set 0 +channel +region PNG32:"$pics/clear.PNG"
# Two frames; the first has a transparent colour (its right half).
convert \( -size 50x40 'xc:rgb(240,200,20)' -fill 'rgb(1,2,3)' -draw 'rectangle 25,0 49,39' \
    -transparent 'rgb(1,2,3)' \) \( -size 50x40 'xc:rgb(90,40,10)' \) "$pics/anim.gif"
convert -size 70x50 'xc:rgb(10,120,200)' -fill 'rgb(250,250,250)' -draw 'rectangle 0,25 69,49' \
    -compress LZW "$pics/scan.tiff"
convert -size 64x48 gradient:'rgb(250,0,0)-rgb(0,0,250)' -quality 95 "jpeg:$pics/photo.jfif"

names=(screen.png clear.PNG anim.gif scan.tiff photo.jfif)
for name in "${names[@]}"; do printf 'C:\\Formats\\pictures\\%s\r\n' "$name"; done > "$dir/Varonel.lst"
printf '[Main]\r\nStartUp=1\r\n[StartUp]\r\nList=Varonel.lst\r\nType=%s\r\nPoint=0\r\nFileNo=0\r\n' 2 \
    > "$dir/Varonel.Ini"

# What the wallpaper must show: the picture (the first frame of a GIF) over the background.
expected() {
    convert "$pics/$1[0]" -background "$background" -flatten "BMP3:$dir/expected.bmp"
}
same_pixels() { # FUZZ: within this much per channel (rounding of half transparency, JPEG)
    [ "$(compare -metric AE -fuzz "$1" "$dir/expected.bmp" "$dir/Varonel.Bmp" null: 2>&1)" = 0 ]
}
size_of() { identify -format '%wx%h' "$1" 2>/dev/null; }
at() { pixel "$dir/Varonel.Bmp" "$1" "$2" 2>/dev/null; } # X Y

for name in "${names[@]}"; do
    rm -f "$dir/Varonel.Bmp"
    timeout=60 run_wine "$dir/Varonel.exe" S
    expected "$name"
    fuzz=1%
    [ "$name" = photo.jfif ] && fuzz=3%
    check "$name becomes the wallpaper ($(size_of "$dir/Varonel.Bmp"), want $(size_of "$dir/expected.bmp"))" \
        same_pixels "$fuzz"
done

# The transparent parts, by value: the background, not black.
rm -f "$dir/Varonel.Bmp"
printf '[Main]\r\nStartUp=1\r\n[StartUp]\r\nList=Varonel.lst\r\nType=2\r\nPoint=0\r\nFileNo=1\r\n' \
    > "$dir/Varonel.Ini"
timeout=60 run_wine "$dir/Varonel.exe" S
check "the clear third of the PNG shows the background colour ($(at 50 15))" \
    test "$(at 50 15)" = 'srgb(58,110,165)'
check "its opaque third keeps its colour ($(at 5 15))" test "$(at 5 15)" = 'srgb(200,10,10)'
timeout=60 run_wine "$dir/Varonel.exe" S
check "the GIF's transparent half shows the background colour ($(at 40 20))" \
    test "$(at 40 20)" = 'srgb(58,110,165)'
check "and its first frame, not the second ($(at 5 5))" test "$(at 5 5)" = 'srgb(240,200,20)'
rm -f "$dir/expected.bmp"
finish
