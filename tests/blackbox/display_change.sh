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
centre() { convert "$dir/Varonel.Bmp" -gravity center -crop 1x1+0+0 -format '%[pixel:p{0,0}]' info: 2>/dev/null; }
wait_for_size() { for _ in $(seq 100); do [ "$(size_of)" = "$1" ] && return 0; sleep 0.1; done; return 1; }
after_lines() { [ -f "$dir/after.txt" ] && wc -l < "$dir/after.txt" || echo 0; }
wallpaper() { wine reg query 'HKCU\Control Panel\Desktop' /v Wallpaper 2>/dev/null | tr -d '\r' | awk '$1 == "Wallpaper" { print $NF }'; }
# Runs the helper on the same desktop, whose size it must be given as it is now (joining the
# desktop with another size would not change it).
change_desktop() { # SIZE-NOW STEPS...
    local now=$1
    shift
    timeout 30 wine explorer /desktop=shell,"$now" "$HELPERS/change_desktop.exe" "$@"
}

wine explorer /desktop=shell,1024x768 "$dir/Varonel.exe" J &
program=$!
sleep 4
xdotool mousemove 1014 758 click 1 # the icon, at the right end of the taskbar
check "a click on the icon sets the first picture on a canvas of the screen's size" \
    wait_for_size 1024x768
for _ in $(seq 50); do [ "$(after_lines)" -ge 1 ] && break; sleep 0.1; done
check "the change ran the after-command" test "$(after_lines)" = 1

change_desktop 1024x768 size 800 600
check "after the display became 800x600, Varonel.Bmp is composed again for it" \
    wait_for_size 800x600
check "of the same picture: the list did not move on ($(centre))" test "$(centre)" = 'srgb(200,10,10)'
check "the after-command did not run again" test "$(after_lines)" = 1
check "the desktop shows Varonel.Bmp ($(wallpaper))" test "$(wallpaper)" = 'C:\Display\Varonel.Bmp'

before=$(md5sum < "$dir/Varonel.Bmp")
change_desktop 800x600 wallpaper 'C:\Display\other.bmp' size 1024 768
sleep 5 # well past the settling time
check "a wallpaper that another program set is left alone ($(wallpaper))" \
    test "$(wallpaper)" = 'C:\Display\other.bmp'
check "and Varonel.Bmp is not composed again ($(size_of))" test "$(md5sum < "$dir/Varonel.Bmp")" = "$before"
check "the program is still resident" kill -0 "$program"
import -display "$DISPLAY" -window root "${VARONEL_SHOTS:-/tmp}/display-change.png" 2>/dev/null || true
wineserver -k 2>/dev/null || true
finish
