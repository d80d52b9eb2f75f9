#!/usr/bin/env bash
# The settings window used as a person would: opened from the main window's 各種設定, each
# start-up option chosen with the mouse, closed by 閉じる and by the close box; after each close
# Varonel.Ini and the Startup shortcut say what was chosen. Then the shortcut's own target and
# arguments are run, as the logon would, and change the wallpaper by the settings chosen.
source "$(dirname "$0")/lib.sh"

# 表 ends in the byte 0x5C in code page 932: the shortcut's target has to survive it.
dir=$(install_varonel 壁紙表示)
pics="$dir/写真"
mkdir -p "$pics"
# Four solid quadrants: the main window's preview shows where its client area lies.
convert -size 150x100 'xc:rgb(255,0,0)' 'xc:rgb(255,255,0)' +append \
    \( -size 150x100 'xc:rgb(0,0,255)' 'xc:rgb(0,255,0)' +append \) -append "BMP3:$pics/quad.bmp"
convert -size 70x40 'xc:rgb(10,200,10)' "BMP3:$pics/green.bmp"
write_cp932 "$dir/photos.lst" <<<$'C:\\壁紙表示\\写真\\quad.bmp\r'
write_cp932 "$dir/logon.lst" <<<$'C:\\壁紙表示\\写真\\green.bmp\r\nC:\\壁紙表示\\写真\\quad.bmp\r'
printf '[Main]\r\nList=photos.lst\r\n' > "$dir/Varonel.Ini"
shots=${VARONEL_SHOTS:-/tmp}
mkdir -p "$shots"
shortcut() { run_wine "$HELPERS/read_shortcut.exe" | tr -d '\r' | tr '\n' ' '; }
startup=$(winepath -u "$(run_wine "$HELPERS/read_shortcut.exe" folder | tr -d '\r')" 2>/dev/null)
check "the prefix has no shortcut yet" test "$(shortcut)" = "none "
# The keys of a section of Varonel.Ini in file order, joined by blanks.
section() { iconv -f CP932 -t UTF-8 "$dir/Varonel.Ini" | tr -d '\r' | sed -n "/^\[$1\]/,/^\[/{/^\[/d;p}" | tr '\n' ' '; }
window_of() { # NAME: waits for the window with this exact caption, prints its id
    local id=""
    for _ in $(seq 100); do
        id=$(xdotool search --name "^$1\$" 2>/dev/null | head -1) && [ -n "$id" ] && break
        sleep 0.1
    done
    echo "$id"
}
gone() { # ID: waits until the window is closed
    for _ in $(seq 100); do xdotool getwindowname "$1" >/dev/null 2>&1 || return 0; sleep 0.1; done
    return 1
}

wine "$dir/Varonel.exe" &
program=$!
main=$(window_of 'Varonel Ver1\.04')
sleep 2
check "the main window opens" test -n "$main"
shot="$shots/settings-main.png"
import -display "$DISPLAY" -window root "$shot"
# The red quadrant is the top-left quarter of the preview, whose image box lies at 8, 10 pixels
# of the client area inside a one-pixel border.
red=$(convert "$shot" -fill black +opaque 'rgb(255,0,0)' -format '%@' info:)
mx=$(($(cut -d+ -f2 <<<"$red") - 9))
my=$(($(cut -d+ -f3 <<<"$red") - 11))

# Client area 6180 x 5055 twips: 412 x 337 pixels, inside a border of equal width on the
# left, the right and the bottom.
sx=0 sy=0 sw=0
open_settings() {
    xdotool mousemove $((278 + mx)) $((204 + my)) click 1 # 各種設定 at 3420, 2880 twips
    settings=$(window_of '設定画面')
    sleep 1
    local geometry
    geometry=$(xdotool getwindowgeometry "$settings" 2>/dev/null)
    set -- $(sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p' <<<"$geometry") \
        $(sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p' <<<"$geometry")
    sw=$3
    local border=$((($3 - 412) / 2))
    sx=$(($1 + border))
    sy=$(($2 + $4 - 337 - border))
}
click() { xdotool mousemove $(($1 + sx)) $(($2 + sy)) click 1; sleep 0.3; }
option() { click 24 $((38 + 18 * $1)); } # optStartUp(i) at 240, 480 + 270 i twips
choose() { # X Y KEYS...: drops the list at X Y (client pixels), moves in it by KEYS, takes it
    click "$1" "$2"
    sleep 0.4
    shift 2
    xdotool key "$@" Return
    sleep 0.3
}
close_button() { click 356 318; } # 閉じる at 4590, 4590 twips
close_box() { xdotool mousemove $((sx + sw - 13)) $((sy - 11)) click 1; }
enabled() { # X Y of a selector: its text is drawn grey while disabled
    local shot=/tmp/settings-$$.png
    import -display "$DISPLAY" -window root "$shot"
    local dark
    dark=$(convert "$shot" -crop "60x10+$(($1 + sx))+$(($2 + sy))" -threshold 30% -negate \
        -format '%[fx:int(mean*w*h+0.5)]' info:)
    rm -f "$shot"
    [ "$dark" -gt 0 ]
}
disabled() { ! enabled "$@"; }

# Option 2 (at random) with 並べて表示 and 中－中 and the second list, closed by 閉じる.
open_settings
check "各種設定 opens the settings window (412 x 337 client pixels at x $sx)" test -n "$settings"
check "the selectors start disabled for option 0" disabled 20 140
option 2
check "option 2 enables them" enabled 20 140
choose 66 150 Down                # cmbType at 240, 2100 twips: 並べて表示
choose 176 150 Down Down Down Down # cmbPoint at 1890, 2100 twips: 中－中
choose 200 176 l                   # cmbList at 240, 2490 twips: the list whose name starts with l
xdotool mousemove 1 1
sleep 0.5
import -display "$DISPLAY" -window root "$shots/settings-window.png"
close_button
check "閉じる closes it" gone "$settings"
check "and writes the six keys (Main: $(section Main))" \
    test "$(section Main)" = "List=photos.lst StartUp=2 Make=0 After= "
check "StartUp: $(section StartUp)" test "$(section StartUp)" = "Type=1 Point=4 List=logon.lst "
check "the shortcut starts the program with S ($(shortcut))" \
    test "$(shortcut)" = 'C:\壁紙表示\Varonel.exe S 5 '

# Option 3, closed by the close box: the argument becomes J.
open_settings
option 3
check "option 3 disables the selectors again" disabled 20 140
close_box
check "the close box closes it" gone "$settings"
check "the shortcut is written anew with J ($(shortcut))" \
    test "$(shortcut)" = 'C:\壁紙表示\Varonel.exe J 5 '
check "StartUp of Main becomes 3" grep -q '^StartUp=3' "$dir/Varonel.Ini"

# Option 0 deletes the shortcut; the disabled selectors are written back as they show.
open_settings
option 0
close_box
gone "$settings" || true
check "option 0 deletes the shortcut" test "$(shortcut)" = "none "
check "and keeps the logon run's choices: $(section StartUp)" \
    test "$(section StartUp)" = "Type=1 Point=4 List=logon.lst "

# Option 1 (list order) with an after-command, closed by 閉じる.
open_settings
option 1
click 24 255       # chkEtc2 at 240, 3720 twips
click 100 277      # txtEtc2 at 510, 4020 twips
xdotool type --delay 20 'cmd /c echo done> C:\after.txt'
close_button
gone "$settings" || true
check "option 1 writes the shortcut with S" test "$(shortcut)" = 'C:\壁紙表示\Varonel.exe S 5 '
check "and the after-command ($(section Main))" \
    test "$(section Main)" = 'List=photos.lst StartUp=1 Make=0 After=cmd /c echo done> C:\after.txt '
check "nothing else is left in the Startup folder" \
    test -z "$(ls -A "$startup" 2>/dev/null | grep -v -x 'Varonel Start Up.lnk')"

set -- $(xdotool getwindowgeometry "$main" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p')
xdotool mousemove $(($1 + 336 - 10)) $(($2 + 11)) click 1
for _ in $(seq 100); do kill -0 "$program" 2>/dev/null || break; sleep 0.1; done
check "the main window's close box ends the program" bash -c "! kill -0 $program 2>/dev/null"

# The logon: the shortcut's own target with its own argument.
read -r target argument _ <<<"$(shortcut)"
rm -f "$WINEPREFIX/drive_c/after.txt"
wine reg add 'HKCU\Control Panel\Desktop' /v TileWallpaper /t REG_SZ /d 0 /f >/dev/null 2>&1
timeout=60 run_wine "$target" "$argument"
reg_value() { wine reg query 'HKCU\Control Panel\Desktop' /v "$1" 2>/dev/null | tr -d '\r' | awk -v k="$1" '$1 == k { print $NF }'; }
check "the logon run composes the first picture of logon.lst as a tile" \
    test "$(identify -format '%wx%h' "$dir/Varonel.Bmp" 2>/dev/null)" = 70x40
check "and the desktop tiles it" test "$(reg_value TileWallpaper) $(reg_value WallpaperStyle)" = "1 0"
check "in list order: the next row is remembered" grep -q '^FileNo=1' "$dir/Varonel.Ini"
for _ in $(seq 50); do [ -f "$WINEPREFIX/drive_c/after.txt" ] && break; sleep 0.1; done
check "and the after-command ran" test -f "$WINEPREFIX/drive_c/after.txt"

rm -f "$startup/Varonel Start Up.lnk" "$WINEPREFIX/drive_c/after.txt"
finish
