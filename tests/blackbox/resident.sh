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

# Timed switching, list order, every second.
ini 1 'List=0\r\n'
wine "$dir/Varonel.exe" J &
program=$!
# Each new Varonel.Bmp is noted by its width; a file that is replaced gets a new inode.
seen=""
stamp=""
four_seen() {
    local now
    now=$(stat -c '%i %s %Y' "$dir/Varonel.Bmp" 2>/dev/null) || return 1
    if [ "$now" != "$stamp" ]; then
        stamp=$now
        local w
        w=$(width)
        [ "$w" != none ] && [ "${seen##* }" != "$w" ] && seen="$seen $w"
    fi
    [ "$(wc -w <<<"$seen")" -ge 4 ]
}
wait_for 60 four_seen || true
check "the timer walks the list in order from the entry after FileNo 0 (seen:$seen)" \
    test "${seen# }" = "50 60 40 50"
check "it stays resident" kill -0 "$program"
wineboot -e >/dev/null 2>&1 || true
check "ending the Windows session ends it" wait_for 60 ended "$program"
check "and writes the four tray keys (now: $(icon_keys))" \
    grep -qE '^FileNo=[0-2] TimeS=1 Click=1 List=0 $' <<<"$(icon_keys)"

# On Wine's desktop, with its taskbar: the icon is found at the taskbar's right end.
shot="$dir/desktop.png"
icon=()
icon_shown() {
    shoot "$shot" || return 1
    read -r -a icon < <(tray_icon "$shot")
}
desktop_run() { # TIME ICON-LINES
    rm -f "$dir/Varonel.Bmp"
    ini "$@"
    start_desktop "$dir/Varonel.exe" J
    program=$!
    wait_for 60 icon_shown || fail "the icon shows in the taskbar"
}
click_icon() { xdotool mousemove "${icon[0]:-0}" "${icon[1]:-0}" click "$1"; }

menu=""
menu_open() { menu=$(visible_windows varonel.exe | sed -n 1p); [ -n "$menu" ]; }
open_menu() {
    click_icon 3
    wait_for 30 menu_open
}
# Over the menu first, so the icon's tip gives way; then the last item, 終了（常駐解除）.
# The tip is the desktop's only window besides the desktop itself and its taskbar.
tip_gone() {
    [ -z "$(visible_windows explorer.exe | grep -vx -e "$(desktop_window)" -e "$(taskbar_window)")" ]
}
end_through_menu() {
    local x y w h item=()
    read -r x y w h < <(geometry "$menu") || return 1
    xdotool mousemove $((x + w / 2)) $((y + h / 2))
    wait_for 30 tip_gone || return 1
    shoot "$shot" || return 1
    read -r -a item < <(last_menu_item "$menu" "$shot") || return 1
    xdotool mousemove "${item[0]}" "${item[1]}" click 1
    wait_for 60 ended "$program"
}
exit_ends_it() { open_menu && end_through_menu; }
# The menu opens only once the click before it has been handled.
click_changed_nothing() { open_menu && test ! -f "$dir/Varonel.Bmp"; }

desktop_run 9999 'FileNo=1\r\n'
cp "$shot" "$SHOTS/resident-desktop.png" 2>/dev/null || true
click_icon 1
check "a left click on the icon changes the picture" wait_for 30 test -f "$dir/Varonel.Bmp"
check "the menu's exit ends the program" exit_ends_it
wineserver -k 2>/dev/null || true
check "and wrote the tray keys (now: $(icon_keys))" grep -qE '^FileNo=[0-2] TimeS=1 Click=1 List=1 $' <<<"$(icon_keys)"

desktop_run 9999 'Click=0\r\n'
click_icon 1
check "with left-click switching off a click changes nothing" click_changed_nothing
end_through_menu || true
wineserver -k 2>/dev/null || true
finish
