#!/usr/bin/env bash
# "Varonel.exe J" on Wine's desktop while the display changes size: once the change has
# settled, Varonel.Bmp is composed again for the new size, of the same picture, without the list
# moving on and without the after-command; a wallpaper that another program set since is left
# alone. The display is changed by a helper, as the user's display settings would change it.
source "$(dirname "$0")/lib.sh"

dir=$(install_varonel Display)
convert -size 40x30 'xc:rgb(200,10,10)' "BMP3:$dir/p0.bmp"
convert -size 50x30 'xc:rgb(10,200,10)' "BMP3:$dir/p1.bmp"
convert -size 20x20 'xc:rgb(10,10,200)' "BMP3:$dir/other.bmp"
printf 'C:\\Display\\p0.bmp\r\nC:\\Display\\p1.bmp\r\n' > "$dir/Varonel.lst"
# Centred on a canvas of the screen's size; in list order from FileNo 1, so the first change
# sets p0; the timer far off.
printf '[Main]\r\nList=Varonel.lst\r\nType=0\r\nPoint=4\r\nAfter=cmd /c echo changed>> C:\\Display\\after.txt\r\n[Icon]\r\nTime=9999\r\nFileNo=1\r\nList=0\r\n' \
    > "$dir/Varonel.Ini"

size_of() { identify -format '%wx%h' "$dir/Varonel.Bmp" 2>/dev/null || echo none; }
size_is() { [ "$(size_of)" = "$1" ]; }
centre() { convert "$dir/Varonel.Bmp" -gravity center -crop 1x1+0+0 -format '%[pixel:p{0,0}]' info: 2>/dev/null; }
after_lines() { if [ -f "$dir/after.txt" ]; then wc -l < "$dir/after.txt"; else echo 0; fi; }
after_ran_once() { [ "$(after_lines)" = 1 ]; }
# Runs the helper on the same desktop, whose size it must be given as it is now (joining the
# desktop with another size does not change it).
change_desktop() { # SIZE-NOW STEPS...
    local now=$1
    shift
    timeout 60 wine explorer /desktop=shell,"$now" "$HELPERS/change_desktop.exe" "$@" >>"$wine_log" 2>&1
}

shot="$dir/desktop.png"
icon=()
icon_shown() {
    shoot "$shot" || return 1
    read -r -a icon < <(tray_icon "$shot")
}

# Wine 8 leaves the prefix's processes hung without their server when a program whose tray icon
# was clicked ends after the virtual desktop changed size (whichever program it is). So Wine's
# output goes to a file, where hung processes hold nothing the test runner waits for, and what
# is left of this prefix at the end is ended by its process ids.
wine_log="$dir/wine.log"
end_prefix() {
    wineserver -k 2>/dev/null || true
    sleep 1
    local p
    # Wine's processes (its loader runs them) whose prefix is this run's; grep reads to the end
    # (no -q): under pipefail an early exit would fail the pipe.
    for p in $(pgrep -f '\.exe' || true); do
        case $(readlink "/proc/$p/exe" 2>/dev/null) in */wine*) ;; *) continue ;; esac
        if tr '\0' '\n' < "/proc/$p/environ" 2>/dev/null | grep -x "WINEPREFIX=$WINEPREFIX" >/dev/null; then
            kill -9 "$p" 2>/dev/null || true
        fi
    done
    return 0
}
trap 'end_prefix' EXIT

start_desktop "$dir/Varonel.exe" J >>"$wine_log" 2>&1
program=$!
wait_for 60 icon_shown || fail "the icon shows in the taskbar"
xdotool mousemove "${icon[0]:-0}" "${icon[1]:-0}" click 1
check "a click on the icon sets the first picture on a canvas of the screen's size" \
    wait_for 30 size_is 1024x768
check "the change ran the after-command" wait_for 30 after_ran_once

change_desktop 1024x768 size 800 600
check "after the display became 800x600, Varonel.Bmp is composed again for it" \
    wait_for 30 size_is 800x600
check "of the same picture: the list did not move on ($(centre))" test "$(centre)" = 'srgb(200,10,10)'
check "the after-command did not run again" after_ran_once
check "the desktop shows Varonel.Bmp ($(desktop_value Wallpaper))" \
    test "$(desktop_value Wallpaper)" = 'C:\Display\Varonel.Bmp'

before=$(md5sum < "$dir/Varonel.Bmp")
change_desktop 800x600 wallpaper 'C:\Display\other.bmp' size 1024 768
# Nothing is to happen, so nothing can be waited for: this is well past the time the program
# lets a change settle.
sleep 5
check "a wallpaper that another program set is left alone ($(desktop_value Wallpaper))" \
    test "$(desktop_value Wallpaper)" = 'C:\Display\other.bmp'
check "and Varonel.Bmp is not composed again ($(size_of))" test "$(md5sum < "$dir/Varonel.Bmp")" = "$before"

# The program's own next change makes the wallpaper its own again, and the screen is followed
# again: the next picture, p1, composed for the next size.
wait_for 60 icon_shown || fail "the icon shows in the taskbar again"
xdotool mousemove "${icon[0]:-0}" "${icon[1]:-0}" click 1
bmp_changed() { [ "$(md5sum < "$dir/Varonel.Bmp")" != "$before" ]; }
check "a click sets the next picture" wait_for 30 bmp_changed
change_desktop 1024x768 size 800 600
check "the next change of the display is followed again" wait_for 30 size_is 800x600
check "with the picture the program set last ($(centre))" test "$(centre)" = 'srgb(10,200,10)'
shoot "$SHOTS/display-change.png" || true

check "the program is still resident" kill -0 "$program"
end_prefix
finish
