#!/usr/bin/env bash
# What Varonel.exe binds: no DLL beyond the system's own, and at its start only the base ones.
# COM with OLE and the shell are loaded by the runs that use them: a change to a picture needs
# neither, whatever its format, as the program decodes every format itself.
source "$(dirname "$0")/lib.sh"

dir=$(install_varonel Dlls)
pics="$dir/pictures"
mkdir -p "$pics"
convert -size 64x48 gradient:red-blue -quality 90 "$pics/photo.jpg"
convert -size 40x30 xc:green "PNG24:$pics/shot.png"
printf 'C:\\Dlls\\pictures\\photo.jpg\r\nC:\\Dlls\\pictures\\shot.png\r\n' > "$dir/Varonel.lst"
printf '[Main]\r\nStartUp=1\r\n[StartUp]\r\nList=Varonel.lst\r\nType=2\r\nPoint=0\r\nFileNo=0\r\n' \
    > "$dir/Varonel.Ini"

lowercase() { tr 'A-Z' 'a-z' | sort -u | tr '\n' ' '; }
bound=$(x86_64-w64-mingw32-objdump -p "$VARONEL_EXE" | sed -n 's/^[[:space:]]*DLL Name: //p' |
    lowercase)
check "only the base system DLLs are bound at start ($bound)" \
    test "$bound" = "advapi32.dll gdi32.dll kernel32.dll msvcrt.dll user32.dll "

# The DLLs one "S" run loads, by file name. The trace also has the processes Wine starts beside
# it (its desktop, its services), so only the lines of the process that loaded Varonel.exe count.
loaded_by_change() {
    WINEDEBUG=+pid,+loaddll timeout 60 wine "$dir/Varonel.exe" S 2>&1 >/dev/null |
        awk -F: '/Loaded L"/ && /\\Varonel\.exe"/ { own = $1 } $1 == own' |
        sed -n 's/.*Loaded L"[^"]*\\\([^"\\]*\)".*/\1/p' | lowercase
}
size_of() { identify -format '%wx%h' "$dir/Varonel.Bmp" 2>/dev/null; }
has() { [[ " $1" == *" $2 "* ]]; }

rm -f "$dir/Varonel.Bmp"
jpeg=$(loaded_by_change)
check "the JPEG becomes the wallpaper ($(size_of))" test "$(size_of)" = 64x48
for dll in ole32.dll combase.dll shell32.dll windowscodecs.dll; do
    check "a change to a JPEG loads no $dll" eval '! has "$jpeg" $dll'
done

rm -f "$dir/Varonel.Bmp"
png=$(loaded_by_change)
check "the PNG becomes the wallpaper ($(size_of))" test "$(size_of)" = 40x30
for dll in ole32.dll combase.dll shell32.dll windowscodecs.dll; do
    check "a change to a PNG loads no $dll" eval '! has "$png" $dll'
done
finish
