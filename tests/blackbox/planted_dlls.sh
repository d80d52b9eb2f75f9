#!/usr/bin/env bash
# DLLs planted in the program's folder under the names of the system DLLs that Varonel.exe loads
# when it first needs them are never loaded: the program looks for those in the system folder
# alone. Wine is told to prefer a DLL it finds over its own, as Windows does with any DLL that
# is not one of its known ones. The main window binds OLE (it takes dropped files), the
# resident run the shell (its icon in the notification area).
source "$(dirname "$0")/lib.sh"

dir=$(install_varonel Planted)
cp "$HELPERS/planted/ole32.dll" "$HELPERS/planted/shell32.dll" "$dir/"
convert -size 64x48 gradient:red-blue -quality 90 "$dir/photo.jpg"
printf 'C:\\Planted\\photo.jpg\r\n' > "$dir/Varonel.lst"
printf '[Main]\r\nList=Varonel.lst\r\nFileNo=0\r\n[Icon]\r\nTime=1\r\n' > "$dir/Varonel.Ini"
export WINEDLLOVERRIDES="ole32,shell32=n,b;$WINEDLLOVERRIDES"

wine "$dir/Varonel.exe" &
program=$!
opened() { [ -n "$(visible_windows --pid "$program" | sed -n 1p)" ]; }
check "the main window opens" wait_for 60 opened
sleep 1 # the drop targets are registered as the window loads; a late load has time to show
check "the main window loaded no planted ole32.dll" test ! -e "$dir/ole32.dll.loaded"
check "and is still open" kill -0 "$program"
wineserver -k 2>/dev/null || true
wait "$program" 2>/dev/null || true

# The resident run puts its icon in the notification area as it starts, then changes the
# wallpaper every second.
wine "$dir/Varonel.exe" J &
program=$!
check "the resident run changes the wallpaper" wait_for 60 test -e "$dir/Varonel.Bmp"
check "the resident run loaded no planted shell32.dll" test ! -e "$dir/shell32.dll.loaded"
check "and is still resident" kill -0 "$program"
wineserver -k 2>/dev/null || true
wait "$program" 2>/dev/null || true
finish
