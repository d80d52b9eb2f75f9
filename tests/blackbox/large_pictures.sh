#!/usr/bin/env bash
# "Varonel.exe S" and the main window's preview given pictures that are huge but small on disk:
# an RLE8 BMP of a few runs claiming 24000 x 24000 (and 12000 x 12000), PNGs of 24000 x 24000
# RGBA and 25000 x 25000 grey and 1-bit, a GIF of 2000 frames of 1000 x 1000, a TIFF of
# 20000 x 20000 in 20000 strips. Each run ends without a fault and sets a wallpaper of the
# screen's size; the time and peak memory of each are printed for the record. Then a large PNG
# cut short by another program while it is decoded: never a fault.
source "$(dirname "$0")/lib.sh"

dir=$(install_varonel Large)
convert -size 1000x1000 xc:black -fill white -draw 'circle 500,500 500,540' "$dir/frame.gif"
perl "$(dirname "$0")/make-large-pictures.pl" "$dir"
pictures=(rle8-24000.bmp rgba-24000.png grey-25000.png bits-25000.png frames-2000.gif
    strips-20000.tif rle8-12000.bmp)
for name in "${pictures[@]}"; do printf 'C:\\Large\\%s\r\n' "$name"; done > "$dir/Varonel.lst"
screen=$(xdpyinfo | awk '/dimensions:/ { print $2 }')

settings() { # FILENO: the logon list's entry for S
    printf '[Main]\r\nStartUp=1\r\n[StartUp]\r\nList=Varonel.lst\r\nType=0\r\nPoint=4\r\nFileNo=%s\r\n' \
        "$1" > "$dir/Varonel.Ini"
}
remembered() { # FILENO: the main window's remembered entry
    printf '[Main]\r\nList=Varonel.lst\r\nFileNo=%s\r\nType=0\r\nPoint=4\r\n' "$1" > "$dir/Varonel.Ini"
}
measured="$dir/measured"
change() { # FILENO: true when the run ended within its time, without a fault
    settings "$1"
    rm -f "$dir/Varonel.Bmp"
    timeout=30 /usr/bin/time -f '%e s, peak %M KiB' -o "$measured" wine "$dir/Varonel.exe" S
}

for i in "${!pictures[@]}"; do
    name=${pictures[$i]}
    check "$name: S ends without a fault" change "$i"
    echo "   $name, S: $(tail -n1 "$measured")"
    check "$name: the wallpaper is the screen's size" \
        test "$(identify -format '%wx%h' "$dir/Varonel.Bmp" 2>/dev/null)" = "$screen"
done

# The main window opened with each as its remembered entry shows its preview.
preview() { # FILENO
    remembered "$1"
    /usr/bin/time -f '%e s, peak %M KiB' -o "$measured" wine "$dir/Varonel.exe" &
    local program=$!
    shown() { xdotool search --all --onlyvisible --name '^Varonel Ver' >/dev/null 2>&1; }
    local opened=0
    wait_for 30 shown && opened=1
    # The window shows first and its preview follows as idle work: a moment more for that, and
    # for a late fault, to show.
    sleep 1
    has_window 'Varonel Ver1.04' || opened=0
    wineserver -k 2>/dev/null || true
    wait "$program" 2>/dev/null || true
    [ "$opened" = 1 ]
}
for i in "${!pictures[@]}"; do
    name=${pictures[$i]}
    check "$name: the main window opens with it as its entry" preview "$i"
    echo "   $name, main window: $(tail -n1 "$measured")"
done

# A 5000 x 4000 PNG cut to a tenth by another program while S decodes it, again and again:
# each run ends without a fault (the file is read, never mapped).
convert -size 1250x1000 xc: +noise Random -scale 400% "$dir/photo.png"
printf 'C:\\Large\\cut.png\r\n' > "$dir/Varonel.lst"
faults=0
for round in $(seq 50); do
    cp "$dir/photo.png" "$dir/cut.png"
    settings 0
    timeout 30 wine "$dir/Varonel.exe" S 2>"$dir/stderr" &
    program=$!
    sleep 0.$((round % 5 + 1))
    truncate -s $(($(stat -c %s "$dir/photo.png") / 10)) "$dir/cut.png"
    if ! wait "$program" || grep -q 'Unhandled' "$dir/stderr"; then
        faults=$((faults + 1))
    fi
done
check "a PNG cut short while it is decoded: no fault in 50 runs ($faults)" test "$faults" = 0
finish
