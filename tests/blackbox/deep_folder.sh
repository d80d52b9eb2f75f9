#!/usr/bin/env bash
# Varonel.exe installed in folders nested deep. Where Varonel.Bmp's path is just under 260
# characters, so that the name it is first written under passes 260, and a folder of that
# name is in the way as well, "S" still sets the wallpaper. Where Varonel.Ini's path reaches
# 260, which the profile functions cannot reach, the main window says once that the settings
# cannot be kept, and "S" and "J" stay silent.
source "$(dirname "$0")/lib.sh"

# A folder under C:\ whose Windows path, from C:\ to its last character, is $1 long: ten
# characters a level, the last level filling up.
deep_folder() {
    local left=$(($1 - 3)) name=""
    while [ "$left" -gt 30 ]; do
        name+="0123456789/"
        left=$((left - 11))
    done
    name+=$(printf 'd%.0s' $(seq "$left"))
    echo "$name"
}
windows_path() { echo "C:\\${1//\//\\}"; }
message_boxes() { xdotool search --onlyvisible --name '^Varonel$' 2>/dev/null; }
main_window() { xdotool search --onlyvisible --name '^Varonel Ver' 2>/dev/null | sed -n 1p; }

check "the manifest declares long-path awareness" grep -q 'longPathAware[^>]*>true<' "$VARONEL_EXE"

# Varonel.Bmp 259 characters long ("\Varonel.Bmp" is 12 of them).
name=$(deep_folder 247)
dir=$(install_varonel "$name")
win=$(windows_path "$name")
check "Varonel.Bmp's path is $((${#win} + 12)) characters" test $((${#win} + 12)) = 259
convert -size 40x30 'xc:rgb(200,10,10)' "BMP3:$dir/p.bmp"
printf '%s\\p.bmp\r\n' "$win" > "$dir/Varonel.lst"
printf '[Main]\r\nStartUp=1\r\n[StartUp]\r\nList=Varonel.lst\r\nType=2\r\nFileNo=0\r\n' > "$dir/Varonel.Ini"
mkdir "$dir/Varonel.Bmp.~new" # left behind, in the way of the usual temporary name
expected=$( (ls -A "$dir"; echo Varonel.Bmp) | sort)
check "S in that folder ends" timeout 60 wine "$dir/Varonel.exe" S
check "and sets the picture as the wallpaper" \
    test "$(compare -metric AE "$dir/p.bmp" "$dir/Varonel.Bmp" null: 2>&1)" = 0
check "and registers it whole (got …$(desktop_value Wallpaper | tail -c 30))" \
    test "$(desktop_value Wallpaper)" = "$win\\Varonel.Bmp"
check "and keeps its place in the list" grep -q '^FileNo=1' "$dir/Varonel.Ini"
check "leaving nothing beside but Varonel.Bmp, the folder in the way untouched" \
    test "$(ls -A "$dir" | sort)" = "$expected"

# Varonel.Ini 260 characters long: out of reach of the profile functions.
name=$(deep_folder 248)
dir=$(install_varonel "$name")
win=$(windows_path "$name")
check "the settings file's path is $((${#win} + 12)) characters" test $((${#win} + 12)) = 260

check "S ends without a word" timeout 60 wine "$dir/Varonel.exe" S
wine "$dir/Varonel.exe" J &
program=$!
# The tray's hidden window shows that the resident run is up.
check "J goes resident" wait_for 60 bash -c "xdotool search --classname '^varonel.exe$' >/dev/null 2>&1"
sleep 1
check "without a word" test -z "$(message_boxes)"
wineboot -e >/dev/null 2>&1 || true
check "and ends with the Windows session" wait_for 60 ended "$program"

wine "$dir/Varonel.exe" &
program=$!
box=""
found_box() { box=$(message_boxes | sed -n 1p); [ -n "$box" ]; }
check "the main window says that the settings cannot be kept" wait_for 60 found_box
check "over the main window" test -n "$(main_window)"
shoot "${VARONEL_SHOTS:-/tmp}/settings-unkept.png" || true
xdotool windowactivate --sync "$box" key Return 2>/dev/null || xdotool key Return
no_box() { [ -z "$(message_boxes)" ]; }
check "OK closes the message" wait_for 30 no_box
sleep 1
check "and it says so once" no_box
# The close box sits at the right end of the caption.
read -r x y w h < <(geometry "$(main_window)")
xdotool mousemove $((x + w - 10)) $((y + 11)) click 1
check "the main window then closes as usual" wait_for 60 ended "$program"
finish
