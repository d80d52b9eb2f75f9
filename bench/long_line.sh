#!/usr/bin/env bash
# The memory a list with one enormous line costs under Wine: Varonel.exe S and the main window
# with a list of one 100 MB line and one picture, against the same list without that line, in
# the same run. Prints the peak resident set of each (the main window's once it is shown) and
# checks that both find the same picture. Usage: bench/long_line.sh [build/windows/Varonel.exe]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
exe=${1:-$root/build/windows/Varonel.exe}
source "$root/scripts/wine-env"
WINEPREFIX=$(mktemp -d -t varonel-longline.XXXXXX)
export WINEPREFIX
VARONEL_XVFB_PID=
unset DISPLAY
cleanup() {
    wineserver -k 2>/dev/null || true
    [ -n "$VARONEL_XVFB_PID" ] && kill "$VARONEL_XVFB_PID" 2>/dev/null
    rm -rf "$WINEPREFIX"
}
trap cleanup EXIT
varonel_display 1024x768
varonel_prefix
wineserver -p # one server for every run, so that none pays its start

dir="$WINEPREFIX/drive_c/LongLine"
mkdir -p "$dir"
cp "$exe" "$dir/Varonel.exe"
convert -size 64x48 'xc:rgb(10,200,10)' "BMP3:$dir/p.bmp"
printf 'C:\\LongLine\\p.bmp\r\n' > "$dir/short.lst"
{ head -c 100000000 /dev/zero | tr '\0' a; printf '.bmp\r\nC:\\LongLine\\p.bmp\r\n'; } > "$dir/long.lst"

peak_s() { # LIST: peak KiB of one S run
    printf '[Main]\r\nStartUp=1\r\n[StartUp]\r\nList=%s\r\nType=2\r\nFileNo=0\r\n' "$1" > "$dir/Varonel.Ini"
    rm -f "$dir/Varonel.Bmp"
    /usr/bin/time -f %M -o "$dir/peak" wine "$dir/Varonel.exe" S >/dev/null 2>&1
    [ "$(identify -format '%wx%h' "$dir/Varonel.Bmp")" = 64x48 ] || { echo "S did not find the picture" >&2; exit 1; }
    cat "$dir/peak"
}
peak_main() { # LIST: peak KiB of the main window once shown
    printf '[Main]\r\nList=%s\r\nFileNo=0\r\n' "$1" > "$dir/Varonel.Ini"
    wine "$dir/Varonel.exe" >/dev/null 2>&1 &
    local pid=$! window="" i
    for i in $(seq 600); do
        window=$(xdotool search --onlyvisible --name '^Varonel Ver1\.04$' 2>/dev/null | sed -n 1p) || true
        [ -n "$window" ] && break
        sleep 0.1
    done
    [ -n "$window" ] || { echo "the main window did not open" >&2; exit 1; }
    sleep 1 # the preview and the list are filled by then
    local wpid
    wpid=$(xdotool getwindowpid "$window")
    awk '/VmHWM/ { print $2 }' "/proc/$wpid/status"
    kill "$pid" 2>/dev/null; wineserver -k; wineserver -p
}

for run in $(seq "${VARONEL_BENCH_ROUNDS:-3}"); do
    echo "round $run: S short $(peak_s short.lst) KiB, long $(peak_s long.lst) KiB;" \
        "main window short $(peak_main short.lst) KiB, long $(peak_main long.lst) KiB"
done
