#!/usr/bin/env bash
# "Varonel.exe S" given small files whose headers claim huge pictures: each run ends at once
# with no picture (no fault, no long decode), and the previous Varonel.Bmp stays byte for byte.
source "$(dirname "$0")/lib.sh"

dir=$(install_varonel Hostile)
convert -size 40x30 'xc:rgb(200,10,10)' "BMP3:$dir/good.bmp"
convert -size 48x32 'xc:rgb(10,200,10)' -quality 90 "$dir/small.jpg"
convert -size 48x32 'xc:rgb(10,10,200)' -quality 90 -interlace JPEG "$dir/small-progressive.jpg"

# with_frame_size FROM TO WIDTH HEIGHT: the JPEG FROM with its frame header claiming another
# size; its data stays that of the small picture.
with_frame_size() {
    local at
    at=$(LC_ALL=C grep -obUaP '\xFF[\xC0\xC2]' "$1" | head -1 | cut -d: -f1)
    cp "$1" "$2"
    # After the marker: the length (2 bytes), the precision (1), then height and width.
    printf "\\x$(printf %02x $(($4 >> 8)))\\x$(printf %02x $(($4 & 255)))\\x$(printf %02x $(($3 >> 8)))\\x$(printf %02x $(($3 & 255)))" |
        dd of="$2" bs=1 seek=$((at + 5)) conv=notrunc status=none
}

hostile=(65500x65500.jpg 40000x40000.jpg 26000x26000.jpg 8000x8000.jpg progressive.jpg)
with_frame_size "$dir/small.jpg" "$dir/65500x65500.jpg" 65500 65500
with_frame_size "$dir/small.jpg" "$dir/40000x40000.jpg" 40000 40000
with_frame_size "$dir/small.jpg" "$dir/26000x26000.jpg" 26000 26000
with_frame_size "$dir/small.jpg" "$dir/8000x8000.jpg" 8000 8000
with_frame_size "$dir/small-progressive.jpg" "$dir/progressive.jpg" 26000 26000
{
    printf 'C:\\Hostile\\good.bmp\r\n'
    for name in "${hostile[@]}"; do printf 'C:\\Hostile\\%s\r\n' "$name"; done
} > "$dir/Varonel.lst"

change() { # FILENO TYPE: true when the run ended within its time
    printf '[Main]\r\nStartUp=1\r\n[StartUp]\r\nList=Varonel.lst\r\nType=%s\r\nPoint=4\r\nFileNo=%s\r\n' \
        "$2" "$1" > "$dir/Varonel.Ini"
    timeout=30 run_wine "$dir/Varonel.exe" S
}

change 0 2
check "the good picture is set first" test "$(identify -format '%wx%h' "$dir/Varonel.Bmp")" = 40x30
before=$(md5sum < "$dir/Varonel.Bmp")
for i in "${!hostile[@]}"; do
    for type in 2 0; do
        check "${hostile[$i]}, type $type: the run ends in time, without a fault" change $((i + 1)) "$type"
        check "${hostile[$i]}, type $type: the previous Varonel.Bmp stays" \
            test "$(md5sum < "$dir/Varonel.Bmp")" = "$before"
    done
done
check "nothing is left beside it" \
    test -z "$(ls "$dir" | grep -v -E '^(Varonel\.(exe|Ini|Bmp|lst)|good\.bmp|.*\.jpg)$')"
finish
