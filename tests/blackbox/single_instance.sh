#!/usr/bin/env bash
# A Varonel started while another copy holds the program's marker ends at once and touches
# nothing, even as a logon run that would change the wallpaper; the running copy keeps its
# marker. Once the marker is free the same run does change it.
source "$(dirname "$0")/lib.sh"

dir=$(install_varonel SingleInstance)
convert -size 20x10 xc:red "BMP3:$dir/p.bmp"
printf 'C:\\SingleInstance\\p.bmp\r\n' > "$dir/Varonel.lst"
printf '[Main]\r\nStartUp=1\r\n[StartUp]\r\nList=Varonel.lst\r\nType=2\r\nFileNo=0\r\n' > "$dir/Varonel.Ini"
before=$(ls -l --time-style=full-iso "$dir")

fifo=$(mktemp -u)
mkfifo "$fifo"
wine "$HELPERS/hold_instance.exe" < "$fifo" > "$fifo.out" &
holder=$!
exec 7> "$fifo" # keeps the holder's standard input open
check "the holder claimed the marker" wait_for 60 grep -q holding "$fifo.out"

start=$(date +%s%N)
code=0
timeout=20 run_wine "$dir/Varonel.exe" S || code=$?
elapsed_ms=$(( ($(date +%s%N) - start) / 1000000 ))
check "the second copy ended by itself (exit code $code)" test "$code" = 0
check "it ended at once (${elapsed_ms} ms)" test "$elapsed_ms" -lt 10000
check "nothing in its folder changed" test "$before" = "$(ls -l --time-style=full-iso "$dir")"
check "the holder is still running" kill -0 "$holder"
second=$(timeout 20 wine "$HELPERS/hold_instance.exe" < /dev/null | tr -d "\r" || true)
check "the marker is still held" test "$second" = busy

exec 7>&-
wait "$holder" || true
rm -f "$fifo" "$fifo.out"
released=$(timeout 20 wine "$HELPERS/hold_instance.exe" < /dev/null | tr -d "\r" || true)
check "the marker is free once the holder ended" test "$released" = holding
timeout=20 run_wine "$dir/Varonel.exe" S
check "alone, the same run changes the wallpaper" test -f "$dir/Varonel.Bmp"

# A resident Varonel is the running copy: a logon run started meanwhile ends at once.
rm -f "$dir/Varonel.Bmp"
printf '[Main]\r\nStartUp=1\r\nList=none.lst\r\n[StartUp]\r\nList=Varonel.lst\r\nType=2\r\nFileNo=0\r\n' > "$dir/Varonel.Ini"
wine "$dir/Varonel.exe" J &
resident=$!
# It makes its windows once it holds the marker.
has_windows() { [ -n "$(xdotool search --pid "$resident" 2>/dev/null)" ]; }
wait_for 60 has_windows || true
check "the resident copy runs" kill -0 "$resident"
code=0
timeout=20 run_wine "$dir/Varonel.exe" S || code=$?
check "a logon run beside it ends by itself (exit code $code)" test "$code" = 0
check "and changes nothing" test ! -f "$dir/Varonel.Bmp"
wineboot -e >/dev/null 2>&1 || true
check "the resident copy ends with the session" wait_for 60 ended "$resident"
finish
