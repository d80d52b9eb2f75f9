#!/usr/bin/env bash
# "Varonel.exe S": the logon change run, seen through the files and the registry.
source "$(dirname "$0")/lib.sh"

dir=$(install_varonel ChangeOnce)
pics="$dir/写真"
mkdir -p "$pics"
convert -size 40x30 'xc:rgb(200,10,10)' "BMP3:$pics/p0.bmp"
convert -size 50x30 'xc:rgb(10,200,10)' "BMP3:$pics/p1.bmp"
convert -size 60x30 'xc:rgb(10,10,200)' -quality 95 "$pics/p2.jpg"
write_cp932 "$dir/Varonel.lst" <<<$'C:\\ChangeOnce\\写真\\p0.bmp\r\nC:\\ChangeOnce\\写真\\missing.bmp\r\nC:\\ChangeOnce\\写真\\p1.bmp\r\nC:\\ChangeOnce\\写真\\p2.jpg\r'
ini() {
    write_cp932 "$dir/Varonel.Ini" <<EOF2
[Main]
StartUp=1
Make=${1:-0}
After=${2:-}
[StartUp]
List=Varonel.lst
Type=2
Point=0
FileNo=${3:-0}
EOF2
}
file_no() { iconv -f CP932 -t UTF-8 "$dir/Varonel.Ini" | tr -d '\r' | sed -n '/^\[StartUp\]/,/^\[/s/^FileNo=//p'; }
size_of() { identify -format '%wx%h' "$1" 2>/dev/null; }
same_pixels() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]; }
change() { timeout=60 run_wine "$dir/Varonel.exe" S; }

ini 0 "" 0
for expected in "40x30 1" "50x30 2" "60x30 3" "40x30 1"; do
    set -- $expected
    change
    check "list order: the picture $1 is set, FileNo becomes $2" \
        test "$(size_of "$dir/Varonel.Bmp") $(file_no)" = "$1 $2"
done
check "a BMP comes through pixel for pixel" same_pixels "$pics/p0.bmp" "$dir/Varonel.Bmp"
check "the desktop shows it stretched (style 2, no tiling)" \
    test "$(desktop_value WallpaperStyle) $(desktop_value TileWallpaper) $(desktop_value WallpaperOriginX) $(desktop_value WallpaperOriginY)" = "2 0 0 0"
wallpaper=$(desktop_value Wallpaper)
check "the wallpaper is Varonel.Bmp (got: $wallpaper)" test "$wallpaper" = 'C:\ChangeOnce\Varonel.Bmp'

# Make-only: the file changes, the desktop settings stay; the after-command runs all the same.
wine reg add 'HKCU\Control Panel\Desktop' /v WallpaperStyle /t REG_SZ /d 9 /f >/dev/null 2>&1
ini 1 'cmd /c echo done> C:\ChangeOnce\after.txt' 1
change
check "make-only writes the file" test "$(size_of "$dir/Varonel.Bmp")" = 50x30
check "make-only leaves the desktop settings alone" test "$(desktop_value WallpaperStyle)" = 9
# The command runs on its own after the program has ended.
check "the after-command was started" wait_for 30 test -f "$dir/after.txt"
check "FileNo still advances" test "$(file_no)" = 2

# A picture that cannot be decoded: the previous Varonel.Bmp stays byte for byte.
: > "$pics/p2.jpg"
before=$(md5sum < "$dir/Varonel.Bmp")
ini 0 "" 2
change
check "a damaged picture leaves the previous file" test "$(md5sum < "$dir/Varonel.Bmp")" = "$before"
check "no half-written file is left beside it" test -z "$(ls "$dir" | grep -v -E '^(Varonel\.(exe|Ini|Bmp|lst)|写真|after\.txt)$')"
check "the run still goes on to the desktop" test "$(desktop_value WallpaperStyle)" = 2

# Without a list nothing changes.
printf '[StartUp]\r\nList=none.lst\r\n' > "$dir/Varonel.Ini"
before=$(md5sum < "$dir/Varonel.Bmp")
change
check "a missing list changes nothing" test "$(md5sum < "$dir/Varonel.Bmp")" = "$before"
finish
