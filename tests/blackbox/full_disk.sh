#!/usr/bin/env bash
# The settings file on a full disk: the program folder on a small tmpfs with room for one more
# page. Writing FileNo grows Varonel.Ini from 4090 bytes past 4096; written in place, the file
# would be cut there and everything after lost. It must stay whole, and take the write once
# there is room.
source "$(dirname "$0")/lib.sh"

[ "$(id -u)" = 0 ] || { echo "skipped: mounting a tmpfs needs root"; exit 0; }
dir="$WINEPREFIX/drive_c/FullDisk"
mkdir -p "$dir"
mount -t tmpfs -o size=4m tmpfs "$dir"
trap 'umount "$dir" 2>/dev/null; [ "$?" = 0 ] || wineserver -k 2>/dev/null || true' EXIT
cp "$VARONEL_EXE" "$dir/Varonel.exe"
convert -size 40x30 'xc:rgb(200,10,10)' "BMP3:$dir/p0.bmp"
printf 'C:\\FullDisk\\p0.bmp\r\n' > "$dir/Varonel.lst"
{
    printf '[Main]\r\nStartUp=1\r\n[StartUp]\r\nList=Varonel.lst\r\nType=2\r\n[Pad]\r\n'
    for i in $(seq 70); do printf 'Key%04d=%040d\r\n' "$i" 0; done
} > "$dir/Varonel.Ini"
pad=$((4090 - $(stat -c %s "$dir/Varonel.Ini") - 7)) # what "Last=" and its line end leave
printf 'Last=%s\r\n' "$(printf '%*s' "$pad" '' | tr ' ' z)" >> "$dir/Varonel.Ini"
check "the settings file is 4090 bytes" test "$(stat -c %s "$dir/Varonel.Ini")" = 4090
before=$(md5sum < "$dir/Varonel.Ini")

# Fill the disk, then free exactly one page: room for a copy of the file, not for it grown.
dd if=/dev/zero of="$dir/filler" bs=4096 2>/dev/null || true
truncate -s -4096 "$dir/filler"
timeout=60 run_wine "$dir/Varonel.exe" S || true
check "on the full disk the settings file stays whole, byte for byte" \
    test "$(md5sum < "$dir/Varonel.Ini")" = "$before"
check "and nothing is left beside it ($(ls "$dir" | tr '\n' ' '))" \
    test -z "$(ls "$dir" | grep -v -E '^(Varonel\.(exe|Ini|lst|Bmp)|p0\.bmp|filler)$')"

rm "$dir/filler"
timeout=60 run_wine "$dir/Varonel.exe" S || true
value() { tr -d '\r' < "$dir/Varonel.Ini" | sed -n "/^\[$1\]/,/^\[/s/^$2=//p"; }
check "with room the write is made ($(value StartUp FileNo))" test "$(value StartUp FileNo)" = 1
check "and everything after it is kept" test "$(value Pad Last | wc -c)" = $((pad + 1))
finish
