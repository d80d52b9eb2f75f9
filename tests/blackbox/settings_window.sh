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
convert -size 40x30 'xc:rgb(200,10,10)' "BMP3:$pics/red.bmp"
convert -size 70x40 'xc:rgb(10,200,10)' "BMP3:$pics/green.bmp"
write_cp932 "$dir/photos.lst" <<<$'C:\\壁紙表示\\写真\\red.bmp\r'
write_cp932 "$dir/logon.lst" <<<$'C:\\壁紙表示\\写真\\green.bmp\r\nC:\\壁紙表示\\写真\\red.bmp\r'
printf '[Main]\r\nList=photos.lst\r\n' > "$dir/Varonel.Ini"
mkdir -p "$SHOTS"

# The Startup shortcut as the shell reads it: target, arguments, stored show command.
shortcut() { run_wine "$HELPERS/read_shortcut.exe" | tr -d '\r' | tr '\n' ' '; }
startup=$(winepath -u "$(run_wine "$HELPERS/read_shortcut.exe" folder | tr -d '\r')" 2>/dev/null)
check "the prefix has no shortcut yet" test "$(shortcut)" = "none "
# The keys of a section of Varonel.Ini in file order, joined by blanks.
section() {
    iconv -f CP932 -t UTF-8 "$dir/Varonel.Ini" | tr -d '\r' |
        sed -n "/^\[$1\]/,/^\[/{/^\[/d;p}" | tr '\n' ' '
}

# Places in the client areas in twips, from the forms' layouts: a frame's offset plus the
# control's own.
cmdSet=(3420 2880 1500 375)         # the main window's, in fraButton at 3330, 1200
mainEnd=(3420 3255 1500 375)        # the main window's 閉じる, likewise
optStartUp=(240 480 3600 180)       # option i lies 270 i lower; in fraStartUp1 at 90, 0
cmbType=(240 2100 1500 300)         # in fraStartUp2 at 90, 1620
cmbPoint=(1890 2100 1500 300)
cmbList=(240 2490 5700 300)
chkEtc2=(240 3720 4800 210)         # in fraEtc at 90, 2940
txtEtc2=(510 4020 5400 270)
cmdEnd=(4590 4590 1500 375)         # on the form

wine "$dir/Varonel.exe" &
program=$!
main="" settings=""
found() { # VARIABLE CAPTION: the program's visible window with this caption
    local id
    id=$(xdotool search --all --onlyvisible --pid "$program" --name "^$2\$" 2>/dev/null | sed -n 1p)
    printf -v "$1" '%s' "$id"
    [ -n "$id" ]
}
check "the main window opens" wait_for 60 found main 'Varonel Ver1\.04'

# Where a window's client area starts, measured on a screenshot of it.
ox="" oy=""
origin_of() { # WINDOW
    local shot="$SHOTS/settings-origin.png"
    shoot "$shot" && read -r ox oy < <(client_origin "$1" "$shot")
}
click() { # X Y WIDTH HEIGHT: the middle of a control of the window whose origin was taken last
    xdotool mousemove $((ox + $(px $(($1 + $3 / 2))))) $((oy + $(px $(($2 + $4 / 2))))) click 1
}
option() { click "${optStartUp[0]}" $((optStartUp[1] + 270 * $1)) "${optStartUp[@]:2}"; }
wait_for 30 origin_of "$main" || fail "the main window's client area is found"
main_x=$ox main_y=$oy

settings_open() { found settings '設定画面'; }
settings_closed() { ! settings_open; }
open_settings() {
    ox=$main_x oy=$main_y
    click "${cmdSet[@]}"
    wait_for 30 settings_open && wait_for 30 origin_of "$settings"
}
# A drop-down list is a window of its own beside the two forms.
dropped_down() { [ -n "$(visible_windows --pid "$program" | grep -vx -e "$main" -e "$settings")" ]; }
closed_up() { ! dropped_down; }
choose() { # X Y WIDTH HEIGHT KEYS...: drops the list, moves in it by KEYS and takes the entry
    click "${@:1:4}"
    wait_for 30 dropped_down || fail "the list of the combo box at $1, $2 twips drops down"
    xdotool key "${@:5}" Return
    wait_for 30 closed_up || fail "and closes with the choice"
}
# A selector's text is drawn black while it is enabled and grey while it is disabled.
dark_pixels() {
    local shot="$SHOTS/settings-state.png"
    shoot "$shot" || return 1
    convert "$shot" -crop "60x10+$((ox + $(px "${cmbType[0]}") + 4))+$((oy + $(px "${cmbType[1]}") + 4))" \
        -threshold 30% -negate -format '%[fx:int(mean*w*h+0.5)]' info:
}
enabled() { [ "$(dark_pixels)" -gt 0 ]; }
disabled() { [ "$(dark_pixels)" = 0 ]; }
close_button() { click "${cmdEnd[@]}"; }
close_box() {
    local x y w h left top bottom
    read -r x y w h < <(geometry "$settings")
    read -r left top bottom < <(caption_bar "$settings" "$SHOTS/settings-origin.png")
    local size=$((bottom - top))
    xdotool mousemove $((x + w - left - size / 2 - 1)) $((y + top + size / 2)) click 1
}
shortcut_is() { [ "$(shortcut)" = "$1" ]; }

# Option 2 (at random) with 並べて表示, 中－中 and the list logon.lst, closed by 閉じる.
check "各種設定 opens the settings window" open_settings
read -r sx _ sw _ < <(geometry "$settings")
check "its client area is 6180 twips wide: 412 pixels between borders of $((ox - sx))" \
    test $((sw - 2 * (ox - sx))) = 412
check "the selectors start disabled for option 0" wait_for 10 disabled
option 2
check "option 2 enables them" wait_for 10 enabled
choose "${cmbType[@]}" Down                 # 並べて表示
choose "${cmbPoint[@]}" Down Down Down Down # 中－中
choose "${cmbList[@]}" l                    # the list whose name starts with l
xdotool mousemove 1 1
shoot "$SHOTS/settings-window.png"
close_button
check "閉じる closes it" wait_for 30 settings_closed
check "and writes the six keys (Main: $(section Main))" \
    test "$(section Main)" = "List=photos.lst StartUp=2 Make=0 After= "
check "StartUp: $(section StartUp)" test "$(section StartUp)" = "Type=1 Point=4 List=logon.lst "
check "the shortcut starts the program with S ($(shortcut))" \
    shortcut_is 'C:\壁紙表示\Varonel.exe S 5 '

# Option 3, closed by the close box: the argument becomes J.
open_settings || fail "the settings window opens again"
option 3
check "option 3 disables the selectors again" wait_for 10 disabled
close_box
check "the close box closes it" wait_for 30 settings_closed
check "the shortcut is written anew with J ($(shortcut))" \
    shortcut_is 'C:\壁紙表示\Varonel.exe J 5 '
check "StartUp of Main becomes 3" grep -q '^StartUp=3' "$dir/Varonel.Ini"

# Option 0 deletes the shortcut; the disabled selectors are written back as they show.
open_settings || fail "the settings window opens a third time"
option 0
close_box
wait_for 30 settings_closed || fail "the close box closes it again"
check "option 0 deletes the shortcut" shortcut_is "none "
check "and keeps the logon run's choices: $(section StartUp)" \
    test "$(section StartUp)" = "Type=1 Point=4 List=logon.lst "

# Option 1 (list order) with an after-command, closed by 閉じる.
open_settings || fail "the settings window opens a fourth time"
option 1
click "${chkEtc2[@]}"
click "${txtEtc2[@]}"
xdotool type --delay 20 'cmd /c echo done> C:\after.txt'
close_button
wait_for 30 settings_closed || fail "閉じる closes it again"
check "option 1 writes the shortcut with S" shortcut_is 'C:\壁紙表示\Varonel.exe S 5 '
check "and the after-command ($(section Main))" \
    test "$(section Main)" = 'List=photos.lst StartUp=1 Make=0 After=cmd /c echo done> C:\after.txt '
check "nothing else is left in the Startup folder" \
    test -z "$(ls -A "$startup" 2>/dev/null | grep -v -x 'Varonel Start Up.lnk')"

ox=$main_x oy=$main_y
click "${mainEnd[@]}"
check "the main window's 閉じる ends the program" wait_for 60 ended "$program"

# The logon: the shortcut's own target with its own argument.
read -r target argument _ <<<"$(shortcut)"
rm -f "$WINEPREFIX/drive_c/after.txt"
wine reg add 'HKCU\Control Panel\Desktop' /v TileWallpaper /t REG_SZ /d 0 /f >/dev/null 2>&1
timeout=60 run_wine "$target" "$argument"
check "the logon run composes the first picture of logon.lst as a tile" \
    test "$(identify -format '%wx%h' "$dir/Varonel.Bmp" 2>/dev/null)" = 70x40
check "and the desktop tiles it" test "$(desktop_value TileWallpaper) $(desktop_value WallpaperStyle)" = "1 0"
check "in list order: the next row is remembered" grep -q '^FileNo=1' "$dir/Varonel.Ini"
check "and the after-command ran" wait_for 30 test -f "$WINEPREFIX/drive_c/after.txt"

rm -f "$startup/Varonel Start Up.lnk" "$WINEPREFIX/drive_c/after.txt" "$SHOTS"/settings-origin.png \
    "$SHOTS"/settings-state.png
finish
