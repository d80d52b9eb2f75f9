#!/usr/bin/env bash
# "Varonel.exe S" on several monitors: an X server with the dummy video driver gives Wine as
# many outputs as are switched on (Xvfb gives it one). For each arrangement, every monitor's
# rectangle of Varonel.Bmp must be what the same run composes on that monitor alone, shown as
# the desktop shows it there (once, tiled from its corner, stretched smoothly), and the rest the
# background colour; the desktop values say how the file is laid over the monitors. Then
# Monitors=1, and a monitor switched off and on again under J.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/xorg.sh"

start_xorg || { fail "Xorg with the dummy driver starts (it needs root)"; finish; }
# A prefix of its own, on that X server: the shared one's desktop lives on the Xvfb display.
shared_prefix=$WINEPREFIX
wineserver -w
WINEPREFIX="$xorg_dir/prefix"
cp -a "$shared_prefix" "$WINEPREFIX"
export WINEPREFIX
trap 'wineserver -k 2>/dev/null || true; stop_xorg' EXIT

dir=$(install_varonel Monitors)
pic="$dir/picture.bmp"
convert -size 300x200 xc: -sparse-color bilinear \
    '0,0 rgb(250,20,20) 299,0 rgb(250,240,20) 0,199 rgb(20,20,250) 299,199 rgb(20,230,60)' \
    "BMP3:$pic"
# Larger than every monitor: most types fill a monitor with one copy, decoded band by band.
convert -size 1300x900 xc: -sparse-color bilinear \
    '0,0 rgb(240,30,30) 1299,0 rgb(30,240,30) 0,899 rgb(30,30,240) 1299,899 rgb(240,240,30)' \
    "BMP3:$dir/large.bmp"
# Of the 4:3 monitors' proportions, for type 2.
convert -size 400x300 xc: -sparse-color bilinear \
    '0,0 rgb(30,240,240) 399,0 rgb(240,30,240) 0,299 rgb(240,240,30) 399,299 rgb(30,30,30)' \
    "BMP3:$dir/four3.bmp"
wine reg add 'HKCU\Control Panel\Colors' /v Background /t REG_SZ /d '58 110 165' /f >/dev/null 2>&1

compose() { # TYPE POINT [PICTURE]
    printf 'C:\\Monitors\\%s\r\n' "${3:-picture.bmp}" > "$dir/Varonel.lst"
    printf '[Main]\r\nStartUp=2\r\n[StartUp]\r\nList=Varonel.lst\r\nType=%s\r\nPoint=%s\r\n' "$1" "$2" \
        > "$dir/Varonel.Ini"
    rm -f "$dir/Varonel.Bmp"
    timeout=60 run_wine "$dir/Varonel.exe" S
}

# What a single monitor WxH shows for TYPE POINT, from the run on that monitor alone: the
# composed file tiled from the corner (a screen-sized file shows once). Type 2's file is the
# picture itself, which a desktop stretches smoothly over the screen: on a monitor of the
# picture's proportions that is the picture scaled to cover it, type 9.
alone() { # TYPE POINT W H PICTURE
    local out="$dir/alone-$1-$2-$3x$4-$5.png"
    if [ ! -f "$out" ]; then
        arrange "$3x$4+0+0"
        compose "$([ "$1" = 2 ] && echo 9 || echo "$1")" "$2" "$5"
        convert -size "$3x$4" "tile:$dir/Varonel.Bmp" "$out"
    fi
    echo "$out"
}

# judge NAME TYPE POINT PICTURE MONITOR...: the run on the arrangement, checked monitor by
# monitor and, between them, the background. The prefix reports Windows 7 unless told otherwise:
# the file is then tiled from the primary's top-left corner, so it is rolled back first.
judge() {
    local name=$1 type=$2 point=$3 picture=$4
    shift 4
    local m refs=()
    for m in "$@"; do
        read -r w h _ _ <<<"$(monitor_fields "$m")"
        refs+=("$(alone "$type" "$point" "$w" "$h" "$picture")")
    done
    arrange "$@"
    compose "$type" "$point" "$picture"
    local bx by bw bh
    read -r bx by bw bh <<<"$(bounds "$@")"
    local span="$dir/span.png"
    if [ "$(desktop_value WallpaperStyle)" = 22 ]; then
        convert "$dir/Varonel.Bmp" "$span"
    else
        convert "$dir/Varonel.Bmp" -roll "+$((-bx))+$((-by))" "$span"
    fi
    local size
    size=$(identify -format '%wx%h' "$span")
    local ok=1 i=0 x y w h diff=""
    for m in "$@"; do
        read -r w h x y <<<"$(monitor_fields "$m")"
        diff=$(convert "$span" -crop "${w}x${h}+$((x - bx))+$((y - by))" +repage png:- |
            compare -metric AE - "${refs[$i]}" null: 2>&1 || true)
        [ "$diff" = 0 ] || { ok=0; echo "  monitor $m: $diff pixels differ"; }
        i=$((i + 1))
    done
    check "$name, type $type, position $point, $picture: each monitor its own composition ($size)" \
        test "$ok$size" = "1${bw}x${bh}"
}

# Two side by side of different sizes; one left of and below the primary; one in portrait, its
# top above the primary's; three.
side="1024x768+0+0 800x600+1024+0"
below="1024x768+0+0 800x600-800+300"
portrait="1024x768+0+0 600x800+1024-100"
three="800x600+0+0 1024x768-1024+0 600x800+800+0"

for type in 0 1 3 4 5 6 7 8 9 10; do
    judge "side by side" "$type" 4 picture.bmp $side
done
judge "side by side" 2 4 four3.bmp $side
for point in 0 8; do
    for type in 0 1 3; do
        judge "left and below" "$type" "$point" picture.bmp $below
    done
done
for type in 0 7 9; do
    judge portrait "$type" 2 picture.bmp $portrait
done
for type in 0 1 10; do
    judge three "$type" 6 large.bmp $three
done
check "before Windows 8 the file is tiled from the primary's corner ($(desktop_value WallpaperStyle) $(desktop_value TileWallpaper))" \
    test "$(desktop_value WallpaperStyle)$(desktop_value TileWallpaper)" = 01
judge three 4 4 picture.bmp $three
cp "$dir/span.png" "$SHOTS/monitors-three.png"

# Told it runs on Windows 10, the program spans the file over the monitors instead.
wine reg add 'HKCU\Software\Wine' /v Version /t REG_SZ /d win10 /f >/dev/null 2>&1
wineserver -w
judge "left and below, Windows 10" 1 8 picture.bmp $below
check "from Windows 8 on the file is spanned ($(desktop_value WallpaperStyle) $(desktop_value TileWallpaper))" \
    test "$(desktop_value WallpaperStyle)$(desktop_value TileWallpaper)" = 220
judge "three, Windows 10" 0 4 picture.bmp $three

# Monitors=1: the primary the entry the run chose, the monitor left of it and then the one right
# of it the next entries; FileNo goes on past all three. Type 2 fills each monitor with its
# picture, so each monitor's centre tells which it shows.
convert -size 40x30 'xc:rgb(200,10,10)' "BMP3:$dir/p0.bmp"
convert -size 40x30 'xc:rgb(10,200,10)' "BMP3:$dir/p1.bmp"
convert -size 40x30 'xc:rgb(10,10,200)' "BMP3:$dir/p2.bmp"
convert -size 40x30 'xc:rgb(200,200,10)' "BMP3:$dir/p3.bmp"
printf 'C:\\Monitors\\p%s.bmp\r\n' 0 1 2 3 > "$dir/Varonel.lst"
printf '[Main]\r\nStartUp=1\r\nMonitors=1\r\n[StartUp]\r\nList=Varonel.lst\r\nType=2\r\nPoint=4\r\nFileNo=1\r\n' \
    > "$dir/Varonel.Ini"
arrange $three
timeout=60 run_wine "$dir/Varonel.exe" S
# Spanned from the Windows 10 above: the left monitor at 0, the primary at 1024, the right at 1824.
centres=$(for x in 512 1424 2124; do echo "$(pixel "$dir/Varonel.Bmp" "$x" 300)"; done | tr "\n" " ")
check "Monitors=1: left, primary, right show p2, p1, p3 ($centres)" \
    test "$centres" = 'srgb(10,10,200) srgb(10,200,10) srgb(200,200,10) '
check "FileNo moved past the three entries ($(tr -d '\r' < "$dir/Varonel.Ini" | grep FileNo))" \
    grep -q $'^FileNo=4\r$' "$dir/Varonel.Ini"

# J: the second monitor switched off and on again through the display settings, as the user
# does (Wine carries it out on the X server and tells every window). The timer changes the
# wallpaper once, 20 seconds after the start, to p0; in the 20 seconds before it would change
# again the file follows the monitors, still of p0.
printf 'C:\\Monitors\\p%s.bmp\r\n' 0 1 > "$dir/Varonel.lst"
printf '[Main]\r\nList=Varonel.lst\r\nType=0\r\nPoint=4\r\n[Icon]\r\nTime=20\r\nFileNo=1\r\nList=0\r\nClick=0\r\n' \
    > "$dir/Varonel.Ini"
arrange $side
rm -f "$dir/Varonel.Bmp"
wine "$dir/Varonel.exe" J >/dev/null 2>&1 &
size_is() { [ "$(identify -format '%wx%h' "$dir/Varonel.Bmp" 2>/dev/null)" = "$1" ]; }
primary_centre() { pixel "$dir/Varonel.Bmp" 512 384 2>/dev/null; }
check "the timer's change covers both monitors" wait_for 60 size_is 1824x768
first=$(primary_centre)
timeout 60 wine "$HELPERS/change_desktop.exe" off 2 >/dev/null 2>&1 || fail "the second monitor switches off"
check "the second monitor switched off: composed again for the primary alone" wait_for 30 size_is 1024x768
check "of the same picture ($(primary_centre))" test "$(primary_centre)" = "$first"
check "registered as on one monitor ($(desktop_value WallpaperStyle) $(desktop_value TileWallpaper))" \
    test "$(desktop_value WallpaperStyle)$(desktop_value TileWallpaper)" = 00
timeout 60 wine "$HELPERS/change_desktop.exe" on 2 800 600 1024 0 >/dev/null 2>&1 ||
    fail "the second monitor switches on"
check "switched on again: composed for both" wait_for 30 size_is 1824x768
check "still of the same picture ($(primary_centre))" test "$(primary_centre)" = "$first"
check "registered spanned ($(desktop_value WallpaperStyle) $(desktop_value TileWallpaper))" \
    test "$(desktop_value WallpaperStyle)$(desktop_value TileWallpaper)" = 220
# The resident run ends with its prefix.
wineserver -k

finish
