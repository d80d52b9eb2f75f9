#!/usr/bin/env bash
# Every display type and every position of "Varonel.exe S" on the 1024 x 768 screen, checked
# pixel for pixel against canvases built independently from the worked layout examples
# (picture 300 x 200, background 58 110 165), and a screenshot of Wine's virtual desktop that
# shows a tiled layout landing where its position says.
source "$(dirname "$0")/lib.sh"

dir=$(install_varonel Layouts)
pic="$dir/picture.bmp"
# Four different corners: a copy in the wrong place or of the wrong part shows.
convert -size 300x200 xc: -sparse-color bilinear \
    '0,0 rgb(250,20,20) 299,0 rgb(250,240,20) 0,199 rgb(20,20,250) 299,199 rgb(20,230,60)' \
    "BMP3:$pic"
printf 'C:\\Layouts\\picture.bmp\r\n' > "$dir/Varonel.lst"
wine reg add 'HKCU\Control Panel\Colors' /v Background /t REG_SZ /d '58 110 165' /f >/dev/null 2>&1

# expected FILE WIDTH HEIGHT X,Y...: the background with a copy of the picture at each point.
expected() {
    local out=$1 width=$2 height=$3
    shift 3
    local copies=()
    for at in "$@"; do
        copies+=("$pic" -geometry "$(printf '%+d%+d' "${at%,*}" "${at#*,}")" -composite)
    done
    convert -size "${width}x${height}" 'xc:rgb(58,110,165)' "${copies[@]}" -type TrueColor "BMP3:$out"
}

compose() { # TYPE POINT
    printf '[Main]\r\nStartUp=2\r\n[StartUp]\r\nList=Varonel.lst\r\nType=%s\r\nPoint=%s\r\n' "$1" "$2" \
        > "$dir/Varonel.Ini"
    timeout=60 run_wine "$dir/Varonel.exe" S
}

layout() { # TYPE POINT WIDTH HEIGHT COPIES...
    local type=$1 point=$2
    shift 2
    expected "$dir/expected.bmp" "$@"
    compose "$type" "$point"
    local diff
    diff=$(compare -metric AE "$dir/Varonel.Bmp" "$dir/expected.bmp" null: 2>&1 || true)
    check "type $type, position $point: $1 x $2, $(($# - 2)) copies (pixels differing: $diff)" test "$diff" = 0
}

# Type 0 at all nine positions: one copy at the position's offset on a screen-sized canvas.
layout 0 0 1024 768 0,0
layout 0 1 1024 768 362,0
layout 0 2 1024 768 724,0
layout 0 3 1024 768 0,284
layout 0 4 1024 768 362,284
layout 0 5 1024 768 724,284
layout 0 6 1024 768 0,568
layout 0 7 1024 768 362,568
layout 0 8 1024 768 724,568
check "type 0 is shown once, centred" test "$(desktop_value WallpaperStyle)$(desktop_value TileWallpaper)" = 00
layout 1 0 300 200 0,0
layout 1 8 300 200 -176,-32 -176,168 124,-32 124,168
layout 2 4 300 200 0,0
check "type 2 is stretched" test "$(desktop_value WallpaperStyle)$(desktop_value TileWallpaper)" = 20
layout 3 0 600 400 0,0 300,200
layout 3 4 600 400 -238,-116 -238,284 62,84 362,-116 362,284
layout 4 0 600 400 0,200 300,0
layout 5 4 1024 200 362,-116 362,84
layout 6 4 600 768 -238,284 62,284 362,284
layout 7 0 600 400 0,0 0,200
layout 8 0 600 400 0,0 300,0

# On the desktop: type 1 at "右－下" tiles from the top-left, so one copy starts at (724, 568).
layout 1 8 300 200 -176,-32 -176,168 124,-32 124,168
check "the tiled types are tiled" test "$(desktop_value WallpaperStyle)$(desktop_value TileWallpaper)" = 01
# The desktop stays up until it is ended below.
start_desktop "$HELPERS/idle.exe" 600
desktop=$!
shot="$dir/desktop.png"
convert "$pic" -crop 100x100+0+0 +repage "$dir/picture-corner.png"
diff=""
# The copy's corner where the desktop window shows (724, 568) of its own area.
copy_shown() {
    local x y
    read -r x y _ < <(geometry "$(desktop_window)") || return 1
    shoot "$shot" || return 1
    convert "$shot" -crop "100x100+$((x + 724))+$((y + 568))" +repage "$dir/shot-copy.png"
    diff=$(compare -metric AE "$dir/shot-copy.png" "$dir/picture-corner.png" null: 2>&1 || true)
    test "$diff" = 0
}
wait_for 60 copy_shown || true
check "the desktop shows a copy's corner at (724, 568) (pixels differing: $diff)" test "$diff" = 0
mkdir -p "$SHOTS"
cp "$shot" "$SHOTS/layout-type1-point8.png" 2>/dev/null || true
wineserver -k 2>/dev/null || true
wait "$desktop" 2>/dev/null || true
finish
