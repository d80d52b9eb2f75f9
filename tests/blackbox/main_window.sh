#!/usr/bin/env bash
# "Varonel.exe" without an argument, used as a person would: the main window opens with the
# remembered list, entry, type and position; its controls sit where the layout puts them; the
# user picks a type and a position, presses 壁紙決定, and closes the window with its close box;
# the list file and the settings are written.
source "$(dirname "$0")/lib.sh"

dir=$(install_varonel MainWin)
pics="$dir/写真"
mkdir -p "$pics"
# Four solid quadrants: the stretched preview shows where the image box lies.
convert -size 150x100 'xc:rgb(255,0,0)' 'xc:rgb(255,255,0)' +append \
    \( -size 150x100 'xc:rgb(0,0,255)' 'xc:rgb(0,255,0)' +append \) -append "BMP3:$pics/quad.bmp"
convert -size 640x480 plasma:fractal "$pics/sunset.jpg"
write_cp932 "$dir/photos.lst" <<<$'C:\\MainWin\\写真\\quad.bmp\r\nC:\\MainWin\\写真\\sunset.jpg\r'
printf '[Main]\r\nList=photos.lst\r\nFileNo=0\r\nType=1\r\nPoint=4\r\n[Icon]\r\nTime=60\r\n' > "$dir/Varonel.Ini"
shots=${VARONEL_SHOTS:-/tmp}
mkdir -p "$shots"

wine "$dir/Varonel.exe" &
program=$!
window=""
for _ in $(seq 100); do
    window=$(xdotool search --name '^Varonel Ver1\.04$' 2>/dev/null | head -1) && [ -n "$window" ] && break
    sleep 0.1
done
sleep 2
check "the main window opens with its caption" test -n "$window"
geometry=$(xdotool getwindowgeometry "$window" 2>/dev/null | tr -d ' ' | sed -n 's/Geometry://p')
check "its outer size is 5040 x 6210 twips: 336 x 414 pixels (got $geometry)" test "$geometry" = 336x414
# Every control where the layout puts it (twips, relative to its frame), in the order the
# window makes them.
main_layout='fraImage|Button|-|30|-30|3240|3750||-
imgImage|Varonel.Picture|fraImage|90|180|3060|3060||-
lblNo|Static|fraImage|150|3270|0|0|auto|1/2
lblXYSize|Static|fraImage|150|3510|0|0|auto|X=300 Y=200
cmdVersion|Button|fraImage|2850|3345|300|300||
frmSetting|Button|-|3330|-30|1680|1260||-
cmbType|ComboBox|frmSetting|90|180|1500|300|combo|並べて表示
cmbPoint|ComboBox|frmSetting|90|540|1500|300|combo|中－中
lblTime1|Static|frmSetting|90|945|0|0|auto|切替時間
txtTime|Edit|frmSetting|840|900|480|270||60
lblTime|Static|frmSetting|1380|945|0|0|auto|秒
fraButton|Button|-|3330|1200|1680|2520||-
cmdOK|Button|fraButton|90|180|1500|375||壁紙決定
cmdDel|Button|fraButton|90|555|1500|375||壁紙削除
cmdIcon|Button|fraButton|90|930|1500|375||常駐開始
cmdFile|Button|fraButton|90|1305|1500|375||リスト管理
cmdSet|Button|fraButton|90|1680|1500|375||各種設定
cmdEnd|Button|fraButton|90|2055|1500|375||閉じる
fraList|Button|-|30|3690|4980|2460||-
cmbList|ComboBox|fraList|90|180|4800|300|combo|photos.lst
lstFile|ListBox|fraList|90|510|4800|1860||-
lstPath|ListBox|fraList|90|510|4800|1860|hidden|-
lstWork|ListBox|fraList|90|510|4800|1860|hidden|-
picImage|Varonel.Picture|-|3330|60|0|0|auto hidden|-'
check_layout "every control lies where the layout puts it" 'Varonel Ver1.04' "$main_layout"
shot="$shots/main-window.png"
import -display "$DISPLAY" -window root "$shot"

# The red quadrant is the top-left quarter of the preview inside imgImage's one-pixel border;
# imgImage lies at 120, 150 twips (8, 10 pixels) in the client area.
red=$(convert "$shot" -fill black +opaque 'rgb(255,0,0)' -format '%@' info:)
check "the preview shows the first entry stretched to 202 x 202 pixels (red quarter: $red)" \
    test "${red%%+*}" = 101x101 -o "${red%%+*}" = 101x100
rx=$(cut -d+ -f2 <<<"$red")
ry=$(cut -d+ -f3 <<<"$red")
ox=$((rx - 9))
oy=$((ry - 11))
pixel() { convert "$shot" -format "%[pixel:p{$(($1 + ox)),$(($2 + oy))}]" info:; }
# lstFile lies at 120, 4200 twips (8, 280 pixels): its first row is current and highlighted.
row=$(pixel 20 288)
check "lstFile's first row is current, where the layout puts lstFile ($row)" \
    test "$row" = "$(pixel 300 288)" -a "$row" != "$(pixel 20 330)"

# 並べて表示 → 拡大表示 and 中－中 → 右－中, then 壁紙決定.
choose() { # X Y of a combo box in client pixels
    xdotool mousemove $(($1 + ox)) $(($2 + oy)) click 1
    sleep 0.7
    xdotool key Down Return
    sleep 0.5
}
choose 278 20  # cmbType at 3420, 150 twips
choose 278 44  # cmbPoint at 3420, 510 twips
xdotool mousemove $((278 + ox)) $((104 + oy)) click 1 # cmdOK at 3420, 1380 twips
for _ in $(seq 50); do [ -f "$dir/Varonel.Bmp" ] && break; sleep 0.1; done
import -display "$DISPLAY" -window root "$shots/main-window-chosen.png"
check "壁紙決定 composes the chosen entry as 拡大表示: the picture itself" \
    test "$(compare -metric AE "$pics/quad.bmp" "$dir/Varonel.Bmp" null: 2>&1)" = 0
style=$(wine reg query 'HKCU\Control Panel\Desktop' /v WallpaperStyle 2>/dev/null | tr -d '\r' | awk '$1 == "WallpaperStyle" { print $NF }')
check "and registers it stretched (WallpaperStyle $style)" test "$style" = 2

# The close box sits at the right end of the caption.
set -- $(xdotool getwindowgeometry "$window" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p')
xdotool mousemove $(($1 + 336 - 10)) $(($2 + 11)) click 1
for _ in $(seq 100); do kill -0 "$program" 2>/dev/null || break; sleep 0.1; done
check "the close box ends the program" bash -c "! kill -0 $program 2>/dev/null"
main=$(tr -d '\r' < "$dir/Varonel.Ini" | sed -n '/^\[Main\]/,/^\[/p' | sort | tr '\n' ' ')
check "closing writes the main settings (got: $main)" \
    test "$main" = "FileNo=0 List=photos.lst Point=5 Type=2 [Icon] [Main] "
check "and the interval" grep -q '^Time=60' "$dir/Varonel.Ini"
check "and the list file, every entry followed by CR LF" \
    test "$(iconv -f CP932 -t UTF-8 "$dir/photos.lst")" = "$(printf 'C:\\MainWin\\写真\\quad.bmp\r\nC:\\MainWin\\写真\\sunset.jpg\r')"
finish
