#!/usr/bin/env bash
# Names outside code page 932, through the runs of Varonel.exe: program folders and pictures
# named with é, ø and Ü, Hangul, an emoji beyond the BMP, a combining accent, and half-width
# ﾃｩ (bytes C3 A9 in code page 932, which are also "é" in UTF-8); lists in both forms, the
# settings file in both forms, the S run, the main window with a drop, the J run, the wallpaper
# path.
source "$(dirname "$0")/lib.sh"

utf8_list() { { printf '\xEF\xBB\xBF'; sed 's/$/\r/'; } > "$1"; }       # FILE < lines
utf16_ini() { { printf '\xFF\xFE'; sed 's/$/\r/' | iconv -f UTF-8 -t UTF-16LE; } > "$1"; }
# The registry's wallpaper path, whole: exported as UTF-16, read as UTF-8.
wallpaper_path() {
    local out="$WINEPREFIX/drive_c/desktop.reg"
    rm -f "$out"
    wine reg export 'HKCU\Control Panel\Desktop' 'C:\desktop.reg' /y >/dev/null 2>&1 || return 1
    iconv -f UTF-16LE -t UTF-8 "$out" | tr -d '\r' | sed -n 's/^"Wallpaper"="\(.*\)"$/\1/p' |
        sed 's/\\\\/\\/g'
}
size_of() { identify -format '%wx%h' "$1" 2>/dev/null; }
ini_value() { # FILE SECTION KEY: in whichever form the file is
    local text
    if [ "$(head -c 2 "$1" | od -An -tx1 | tr -d ' ')" = fffe ]; then
        text=$(tail -c +3 "$1" | iconv -f UTF-16LE -t UTF-8)
    else
        text=$(iconv -f CP932 -t UTF-8 "$1")
    fi
    tr -d '\r' <<<"$text" | sed -n "/^\[$2\]/,/^\[/s/^$3=//p"
}
form_of() { head -c 3 "$1" | od -An -tx1 | tr -d ' '; }

# --- The S run from program folders of every kind, with a UTF-8 list --------------------------
names=("Café øre Ünï" "한국어" "😀 smile" "cafe$(printf '\xcc\x81')" "ﾃｩ" "壁紙")
n=0
for name in "${names[@]}"; do
    n=$((n + 1))
    dir=$(install_varonel "$name")
    mkdir -p "$dir/$name"
    convert -size $((40 + n))x30 'xc:rgb(200,10,10)' "BMP3:$dir/$name/p0.bmp"
    convert -size $((60 + n))x30 'xc:rgb(10,10,200)' -quality 95 "$dir/$name/$name.jpg"
    printf '%s\n' "C:\\$name\\$name\\p0.bmp" "C:\\$name\\$name\\$name.jpg" | utf8_list "$dir/Varonel.lst"
    printf '[Main]\r\nStartUp=1\r\n[StartUp]\r\nList=Varonel.lst\r\nType=2\r\nPoint=0\r\nFileNo=1\r\n' > "$dir/Varonel.Ini"
    timeout=60 run_wine "$dir/Varonel.exe" S || true
    check "$name: S composes the second picture of the UTF-8 list ($(size_of "$dir/Varonel.Bmp"))" \
        test "$(size_of "$dir/Varonel.Bmp")" = "$((60 + n))x30"
    check "$name: FileNo becomes 2 and the settings file stays ANSI" \
        test "$(ini_value "$dir/Varonel.Ini" StartUp FileNo) $(form_of "$dir/Varonel.Ini")" = "2 5b4d61"
    got=$(wallpaper_path)
    check "$name: the wallpaper path is whole ($got)" test "$got" = "C:\\$name\\Varonel.Bmp"
done

# A list the code page holds: read as ever, and ﾃｩ is not taken for é.
dir=$(install_varonel Plain)
convert -size 33x30 'xc:rgb(10,200,10)' "BMP3:$dir/ﾃｩ.bmp"
convert -size 34x30 'xc:rgb(10,200,10)' "BMP3:$dir/é.bmp"
write_cp932 "$dir/Varonel.lst" <<<$'C:\\Plain\\ﾃｩ.bmp\r'
printf '[Main]\r\nStartUp=1\r\n[StartUp]\r\nList=Varonel.lst\r\nType=2\r\nFileNo=0\r\n' > "$dir/Varonel.Ini"
before=$(md5sum < "$dir/Varonel.lst")
timeout=60 run_wine "$dir/Varonel.exe" S || true
check "an ANSI list of ﾃｩ gives ﾃｩ, not é ($(size_of "$dir/Varonel.Bmp"))" \
    test "$(size_of "$dir/Varonel.Bmp")" = 33x30
check "and is left byte for byte" test "$(md5sum < "$dir/Varonel.lst")" = "$before"

# --- A list name the code page cannot hold, in a UTF-16 settings file --------------------------
dir=$(install_varonel Named)
convert -size 45x30 'xc:rgb(10,200,10)' "BMP3:$dir/한.bmp"
printf '%s\n' 'C:\Named\한.bmp' | utf8_list "$dir/사진 😀.lst"
printf '%s\n' '[Main]' 'StartUp=1' '[StartUp]' 'List=사진 😀.lst' 'Type=2' 'FileNo=0' | utf16_ini "$dir/Varonel.Ini"
timeout=60 run_wine "$dir/Varonel.exe" S || true
check "S reads the list named in a UTF-16 settings file ($(size_of "$dir/Varonel.Bmp"))" \
    test "$(size_of "$dir/Varonel.Bmp")" = 45x30
check "FileNo is written, the file stays UTF-16 and the list name whole" \
    test "$(ini_value "$dir/Varonel.Ini" StartUp FileNo)|$(ini_value "$dir/Varonel.Ini" StartUp List)|$(form_of "$dir/Varonel.Ini" | cut -c1-4)" = "1|사진 😀.lst|fffe"

# --- The main window: the list shows, its first entry previews, closing writes it back --------
dir=$(install_varonel "Main 한")
convert -size 150x100 'xc:rgb(255,0,0)' "BMP3:$dir/Ünï 😀.bmp"
convert -size 80x60 'xc:rgb(0,0,255)' "$dir/写真.jpg"
printf '%s\n' 'C:\Main 한\Ünï 😀.bmp' 'C:\Main 한\写真.jpg' | utf8_list "$dir/목록.lst"
printf '%s\n' '[Main]' 'List=목록.lst' 'FileNo=0' 'Type=1' 'Point=4' | utf16_ini "$dir/Varonel.Ini"
main='Varonel Ver1.04'
wine "$dir/Varonel.exe" &
program=$!
check "the main window opens" wait_for 60 has_window "$main"
shown() { [ "$(list_entries "$main" "ListBox#1" | tr '\n' '|')" = "Ünï 😀.bmp|写真.jpg|" ]; }
check "it shows the entries of the UTF-8 list ($(list_entries "$main" "ListBox#1" | tr '\n' '|'))" \
    wait_for 30 shown
label_reads() { window_info "$main" | grep -q "|$1\$"; }
check "the first entry is previewed (X=150 Y=100)" wait_for 30 label_reads "X=150 Y=100"
# A picture named outside the code page, dragged from another program onto the list.
convert -size 70x50 'xc:rgb(0,255,0)' "$dir/ø é.jpg"
wine "$HELPERS/drag_source.exe" 'C:\Main 한\ø é.jpg' > "$dir/drag.out" &
check "the drag source opens" wait_for 30 has_window "drag source"
read -r lx ly < <(control_point "$main" "ListBox#1")
xdotool mousemove 80 50 mousedown 1
for step in 1 2 3 4 5 6; do
    xdotool mousemove $((80 + (lx - 80) * step / 6)) $((50 + (ly - 50) * step / 6))
done
xdotool mouseup 1
dropped() { grep -q dropped "$dir/drag.out"; }
check "the drag ends in a drop" wait_for 30 dropped
joined() { [ "$(list_entries "$main" "ListBox#1" | tr '\n' '|')" = "Ünï 😀.bmp|写真.jpg|ø é.jpg|" ]; }
check "the dropped picture joins the list, not refused" wait_for 30 joined
click_control "$main" 閉じる
check "the window closes" wait_for 30 ended "$program"
check "the list is written back in the UTF-8 form" \
    test "$(cat "$dir/목록.lst")" = "$(printf '\xEF\xBB\xBFC:\\Main 한\\Ünï 😀.bmp\r\nC:\\Main 한\\写真.jpg\r\nC:\\Main 한\\ø é.jpg\r')"
check "the settings keep the list name" test "$(ini_value "$dir/Varonel.Ini" Main List)" = 목록.lst

# --- The J run: resident, its timer walks a UTF-8 list named in a UTF-16 settings file --------
dir=$(install_varonel "Resident 😀")
convert -size 41x30 'xc:rgb(200,10,10)' "BMP3:$dir/é 한.bmp"
convert -size 52x30 'xc:rgb(10,200,10)' "BMP3:$dir/ø 😀.bmp"
printf '%s\n' 'C:\Resident 😀\é 한.bmp' 'C:\Resident 😀\ø 😀.bmp' | utf8_list "$dir/사진.lst"
printf '%s\n' '[Main]' 'List=사진.lst' 'Type=2' '[Icon]' 'Time=1' 'List=0' | utf16_ini "$dir/Varonel.Ini"
wine "$dir/Varonel.exe" J &
program=$!
seen=""
stamp=""
both_seen() {
    local now w
    now=$(stat -c '%i %s %Y' "$dir/Varonel.Bmp" 2>/dev/null) || return 1
    if [ "$now" != "$stamp" ]; then
        stamp=$now
        w=$(identify -format '%w' "$dir/Varonel.Bmp" 2>/dev/null) || w=none
        [ "$w" != none ] && [ "${seen##* }" != "$w" ] && seen="$seen $w"
    fi
    [ "$(wc -w <<<"$seen")" -ge 3 ]
}
wait_for 60 both_seen || true
check "J walks the list in order (seen:$seen)" test "${seen# }" = "52 41 52"
got=$(wallpaper_path)
check "the wallpaper path is whole ($got)" test "$got" = 'C:\Resident 😀\Varonel.Bmp'
# Ended from outside: a session end (wineboot -e) waits forever on a virtual desktop that an
# earlier run in this prefix may have left.
kill "$program" 2>/dev/null || true
check "the J run ends" wait_for 30 ended "$program"
check "the settings file stays UTF-16, the list name whole" \
    test "$(ini_value "$dir/Varonel.Ini" Main List)|$(form_of "$dir/Varonel.Ini" | cut -c1-4)" = "사진.lst|fffe"
finish
