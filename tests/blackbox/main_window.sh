#!/usr/bin/env bash
# "Varonel.exe" without an argument, used as a person would: the main window opens with the
# remembered list, entry, type and position; its controls sit where the layout puts them; the
# user picks a type and a position, presses 壁紙決定, and closes the window with its close box;
# the list file and the settings are written.
source "$(dirname "$0")/lib.sh"

dir=$(install_varonel MainWin)
pics="$dir/写真"
mkdir -p "$pics"
# Four solid quadrants: the stretched preview shows where the image box lies.
convert -size 150x100 'xc:rgb(255,0,0)' 'xc:rgb(255,255,0)' +append \
    \( -size 150x100 'xc:rgb(0,0,255)' 'xc:rgb(0,255,0)' +append \) -append "BMP3:$pics/quad.bmp"
convert -size 640x480 plasma:fractal "$pics/sunset.jpg"
write_cp932 "$dir/photos.lst" <<<$'C:\\MainWin\\写真\\quad.bmp\r\nC:\\MainWin\\写真\\sunset.jpg\r'
printf '[Main]\r\nList=photos.lst\r\nFileNo=0\r\nType=1\r\nPoint=4\r\n[Icon]\r\nTime=60\r\n' > "$dir/Varonel.Ini"
# No wallpaper and a style that no type registers: the change below shows in both.
wine reg add 'HKCU\Control Panel\Desktop' /v Wallpaper /t REG_SZ /d '' /f >/dev/null 2>&1
wine reg add 'HKCU\Control Panel\Desktop' /v WallpaperStyle /t REG_SZ /d 9 /f >/dev/null 2>&1
mkdir -p "$SHOTS"

# Places in the client area in twips, from the form's layout: the frame's offset plus the
# control's own.
imgImage=(120 150 3060 3060)    # in fraImage at 30, -30
cmbType=(3420 150 1500 300)     # in frmSetting at 3330, -30
cmbPoint=(3420 510 1500 300)
cmdOK=(3420 1380 1500 375)      # in fraButton at 3330, 1200
lstFile=(120 4200 4800 1860)    # in fraList at 30, 3690

wine "$dir/Varonel.exe" &
program=$!
window=""
opened() {
    window=$(xdotool search --all --onlyvisible --pid "$program" --name '^Varonel Ver1\.04$' 2>/dev/null | sed -n 1p)
    [ -n "$window" ]
}
check "the main window opens with its caption" wait_for 60 opened
geometry=$(xdotool getwindowgeometry "$window" 2>/dev/null | tr -d ' ' | sed -n 's/Geometry://p')
check "its outer size is 5040 x 6210 twips: 336 x 414 pixels (got $geometry)" test "$geometry" = 336x414

# The window as drawn: where its client area starts, measured on the screenshot, and the red
# quadrant, the top-left quarter of the preview inside imgImage's one-pixel border.
shot="$SHOTS/main-window.png"
ox="" oy="" red=""
look() {
    shoot "$shot" || return 1
    read -r ox oy < <(client_origin "$window" "$shot") || return 1
    red=$(convert "$shot" -fill black +opaque 'rgb(255,0,0)' -format '%@' info: 2>/dev/null)
}
at() { pixel "$shot" $((ox + $1)) $((oy + $2)); } # a client point in pixels
preview_size() { test "${red%%+*}" = 101x101 -o "${red%%+*}" = 101x100; }
preview_place() { test "${red#*+}" = "$((ox + $(px "${imgImage[0]}") + 1))+$((oy + $(px "${imgImage[1]}") + 1))"; }
# lstFile's first row: the same colour across the row and another below it.
list_x=$(px "${lstFile[0]}")
list_y=$(px "${lstFile[1]}")
first_row_current() {
    local row
    row=$(at $((list_x + 12)) $((list_y + 8)))
    test "$row" = "$(at $((list_x + 292)) $((list_y + 8)))" -a "$row" != "$(at $((list_x + 12)) $((list_y + 50)))"
}
drawn() { look && preview_size && preview_place && first_row_current; }
wait_for 30 drawn || true
check "the preview shows the first entry stretched to 202 x 202 pixels (red quarter: $red)" preview_size
check "inside imgImage's border, where the layout puts imgImage (client area at $ox, $oy)" preview_place
check "lstFile's first row is current, where the layout puts lstFile" first_row_current

# A click in the middle of a control given by its place in twips.
click() { # X Y WIDTH HEIGHT
    xdotool mousemove $((ox + $(px $(($1 + $3 / 2))))) $((oy + $(px $(($2 + $4 / 2))))) click 1
}
# A drop-down list is a window of its own beside the main window.
dropped_down() { [ -n "$(visible_windows --pid "$program" | grep -vx "$window")" ]; }
closed_up() { ! dropped_down; }
choose() { # the entry below the current one of a combo box
    click "$@"
    wait_for 30 dropped_down || fail "the list of the combo box at $1, $2 twips drops down"
    xdotool key Down Return
    wait_for 30 closed_up || fail "and closes with the choice"
}

# 並べて表示 → 拡大表示 and 中－中 → 右－中, then 壁紙決定.
choose "${cmbType[@]}"
choose "${cmbPoint[@]}"
click "${cmdOK[@]}"
# The file is written first; the change ends with the desktop told of it.
wait_for 60 test "$(desktop_value Wallpaper)" = 'C:\MainWin\Varonel.Bmp' || true
shoot "$SHOTS/main-window-chosen.png"
check "壁紙決定 composes the chosen entry as 拡大表示: the picture itself" \
    test "$(compare -metric AE "$pics/quad.bmp" "$dir/Varonel.Bmp" null: 2>&1)" = 0
style=$(desktop_value WallpaperStyle)
check "and registers it stretched (WallpaperStyle $style)" test "$style" = 2

# The close box sits at the right end of the caption bar, as high as the bar.
read -r wx wy ww _ < <(geometry "$window")
read -r left top bottom < <(caption_bar "$window" "$shot")
size=$((bottom - top))
xdotool mousemove $((wx + ww - left - size / 2 - 1)) $((wy + top + size / 2)) click 1
check "the close box ends the program" wait_for 60 ended "$program"
main=$(tr -d '\r' < "$dir/Varonel.Ini" | sed -n '/^\[Main\]/,/^\[/p' | sort | tr '\n' ' ')
check "closing writes the main settings (got: $main)" \
    test "$main" = "FileNo=0 List=photos.lst Point=5 Type=2 [Icon] [Main] "
check "and the interval" grep -q '^Time=60' "$dir/Varonel.Ini"
check "and the list file, every entry followed by CR LF" \
    test "$(iconv -f CP932 -t UTF-8 "$dir/photos.lst")" = "$(printf 'C:\\MainWin\\写真\\quad.bmp\r\nC:\\MainWin\\写真\\sunset.jpg\r')"
finish
