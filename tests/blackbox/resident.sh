#!/usr/bin/env bash
# "Varonel.exe J": resident in the notification area. The timer walks the list in order, the end
# of the Windows session writes the tray settings, and on Wine's desktop a left click on the
# icon changes the picture unless left-click switching is off; the menu's exit ends the program.
source "$(dirname "$0")/lib.sh"

dir=$(install_varonel Resident)
convert -size 40x30 'xc:rgb(200,10,10)' "BMP3:$dir/p0.bmp"
convert -size 50x30 'xc:rgb(10,200,10)' "BMP3:$dir/p1.bmp"
convert -size 60x30 'xc:rgb(10,10,200)' "BMP3:$dir/p2.bmp"
printf 'C:\\Resident\\p0.bmp\r\nC:\\Resident\\p1.bmp\r\nC:\\Resident\\p2.bmp\r\n' > "$dir/Varonel.lst"
ini() { # TIME ICON-LINES
    printf '[Main]\r\nList=Varonel.lst\r\nType=2\r\n[Icon]\r\nTime=%s\r\n%b' "$1" "${2:-}" > "$dir/Varonel.Ini"
}
# The four tray keys in a fixed order, whatever their order in the file.
icon_keys() {
    local section
    section=$(tr -d '\r' < "$dir/Varonel.Ini" | sed -n '/^\[Icon\]/,/^\[/p')
    for key in FileNo TimeS Click List; do grep -m1 "^$key=" <<<"$section" | tr '\n' ' '; done
}
width() { identify -format '%w' "$dir/Varonel.Bmp" 2>/dev/null || echo none; }
wait_exit() { for _ in $(seq "${2:-100}"); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.1; done; return 1; }

# Timed switching, list order, every second.
ini 1 'List=0\r\n'
wine "$dir/Varonel.exe" J &
program=$!
seen=""
for _ in $(seq 120); do
    w=$(width)
    [ "$w" != none ] && [ "${seen##* }" != "$w" ] && seen="$seen $w"
    [ "$(wc -w <<<"$seen")" -ge 4 ] && break
    sleep 0.1
done
check "the timer walks the list in order from the entry after FileNo 0 (seen:$seen)" \
    test "${seen# }" = "50 60 40 50"
check "it stays resident" kill -0 "$program"
wineboot -e >/dev/null 2>&1 || true
check "ending the Windows session ends it" wait_exit "$program" 100
check "and writes the four tray keys (now: $(icon_keys))" \
    grep -qE '^FileNo=[0-2] TimeS=1 Click=1 List=0 $' <<<"$(icon_keys)"

# On Wine's desktop, with its taskbar: the icon sits at the right end of the taskbar.
click_icon() { xdotool mousemove 1014 758 click "$1"; }
desktop_run() { # TIME ICON-LINES
    rm -f "$dir/Varonel.Bmp"
    ini "$@"
    wine explorer /desktop=shell,1024x768 "$dir/Varonel.exe" J &
    program=$!
    sleep 4
}
end_through_menu() {
    click_icon 3
    sleep 1
    # Over the menu first, so the icon's tip gives way; then the last item, 終了（常駐解除）.
    xdotool mousemove 950 700
    sleep 0.7
    xdotool mousemove 950 739
    sleep 0.3
    xdotool click 1
    wait_exit "$program" 100
}

desktop_run 9999 'FileNo=1\r\n'
import -display "$DISPLAY" -window root "${VARONEL_SHOTS:-/tmp}/resident-desktop.png" 2>/dev/null || true
click_icon 1
for _ in $(seq 50); do [ -f "$dir/Varonel.Bmp" ] && break; sleep 0.1; done
check "a left click on the icon changes the picture" test -f "$dir/Varonel.Bmp"
check "the menu's exit ends the program" end_through_menu
wineserver -k 2>/dev/null || true
check "and wrote the tray keys (now: $(icon_keys))" grep -qE '^FileNo=[0-2] TimeS=1 Click=1 List=1 $' <<<"$(icon_keys)"

desktop_run 9999 'Click=0\r\n'
click_icon 1
sleep 2
check "with left-click switching off a click changes nothing" test ! -f "$dir/Varonel.Bmp"
end_through_menu || true
wineserver -k 2>/dev/null || true
finish
