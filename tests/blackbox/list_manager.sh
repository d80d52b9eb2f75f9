#!/usr/bin/env bash
# The list manager, used as a person would: opened from the main window's リスト管理, two
# pictures dragged onto it from another program's window, the list sorted, entries selected
# and deleted, the duplicates removed, a list added (after a name the folder cannot take) and
# another deleted, the window dragged below its smallest size and then made larger, and
# closed; then the list files on disk, the List section of Varonel.Ini and the main window's
# list names. Its controls are checked against the layout at the smallest size, during a drag
# and at a larger size, and both sizes are kept as screenshots.
source "$(dirname "$0")/lib.sh"

dir=$(install_varonel ListMgr)
pics="$dir/写真"
mkdir -p "$pics"
convert -size 64x48 'xc:rgb(220,40,40)' "BMP3:$pics/a.bmp"
convert -size 64x48 'xc:rgb(40,180,60)' "BMP3:$pics/b.bmp"
convert -size 48x64 'xc:rgb(40,60,220)' "BMP3:$pics/c.bmp"
convert -size 96x64 plasma:fractal "$pics/d.jpg"
pic() { echo "C:\\ListMgr\\写真\\$1"; }
write_cp932 "$dir/photos.lst" <<<"$(pic b.bmp)"$'\r\n'"$(pic a.bmp)"$'\r\n'"$(pic b.bmp)"$'\r'
write_cp932 "$dir/other.lst" <<<"$(pic a.bmp)"$'\r'
printf '[Main]\r\nList=photos.lst\r\nFileNo=0\r\n' > "$dir/Varonel.Ini"
mkdir -p "$SHOTS"

main='Varonel Ver1.04'
manager='リスト管理画面'
box=Varonel # the program's message boxes and its input box

# The list manager's layout for a client area of W x H twips: the designed places, with the
# left frame and what it holds sized by the Resize rules (the right column keeps its size).
manager_layout() { # W H
    local fw=$(($1 - 3270 - 270)) fh=$(($2 - 90))
    local lw=$((fw - 180)) lh=$((fh - 375 - 690)) top=$((fh - 375 - 90)) col=$((fw + 180))
    cat <<EOT
fraFile|Button|-|90|0|$fw|$fh||-
cmbList|ComboBox|fraFile|90|180|$lw|300|noheight|-
lstFile|ListBox|fraFile|90|510|$lw|$lh||-
lstPath|ListBox|fraFile|90|510|$lw|$lh|hidden|-
lstWork|ListBox|fraFile|90|510|3000|4560|hidden|-
optPrint0|Button|fraFile|$((fw - 3090))|$top|1500|375||ファイル
optPrint1|Button|fraFile|$((fw - 1590))|$top|1500|375||パス
fraImage|Button|-|$col|0|3270|3750||-
imgImage|Varonel.Picture|fraImage|90|180|3060|3060||-
lblNo|Static|fraImage|150|3270|0|0|nosize|-
lblXYSize|Static|fraImage|150|3510|0|0|nosize|-
fraSort|Button|-|$col|3720|3270|1515||-
lstSort|ListBox|fraSort|90|180|3090|780||-
cmdSort|Button|fraSort|1680|1050|1500|375||並び替え
fraCmd1|Button|-|$col|5220|3270|1770||-
cmdUp|Button|fraCmd1|90|180|1500|375||上位へ移動
cmdDown|Button|fraCmd1|90|555|1500|375||下位へ移動
cmdDelete|Button|fraCmd1|90|930|1500|375||選択削除
cmdSDelete|Button|fraCmd1|90|1305|1500|375||重複削除
cmdListAdd|Button|fraCmd1|1680|180|1500|375||リスト追加
cmdListDel|Button|fraCmd1|1680|555|1500|375||リスト削除
cmdEnd|Button|fraCmd1|1680|1305|1500|375||閉じる
picImage|Varonel.Picture|-|3360|60|0|0|nosize hidden|-
EOT
}
# The layout for the window's client area as it is now, in twips at its DPI.
current_manager_layout() {
    local dpi w h
    read -r dpi w h < <(window_info "$manager" |
        awk '$1 == "dpi" { d = $2 } $1 == "client" { w = $4; h = $5 } END { print d, w, h }')
    manager_layout $(((w * 1440 + dpi / 2) / dpi)) $(((h * 1440 + dpi / 2) / dpi))
}

# The message box or input box on screen now: its texts, one line.
box_text() {
    window_info "$box" | awk '$1 == "control" && $3 == "Static" {
        t = $0; sub(/^[^|]*\|/, "", t); if (t != "") { printf "%s%s", sep, t; sep = " " } }'
}
# Gone, or another box in its place.
box_other_than() { ! has_window "$box" || [ "$(box_text)" != "$1" ]; }
# Waits for the next box, keeps its text in $said, and answers it with the button given.
said=""
answer() { # BUTTON
    said=""
    wait_for 30 has_window "$box" || return 1
    said=$(box_text)
    click_control "$box" "$1"
    wait_for 30 box_other_than "$said"
}
# Waits for the input box, types TEXT into its field and presses OK.
type_name() { # TEXT
    wait_for 30 has_window "$box" || return 1
    local prompt
    prompt=$(box_text)
    click_control "$box" "Edit#1"
    xdotool type --delay 50 "$1"
    click_control "$box" OK
    wait_for 30 box_other_than "$prompt"
}

# The list's full paths, one line (lstPath holds them in both views), and conditions on it.
entries() { list_entries "$manager" "ListBox#2" | tr '\n' ' '; }
entries_are() { [ "$(entries)" = "$1" ]; }
selection_is() { [ "$(list_selection "$manager" "ListBox#1")" = "$1" ]; }
names_in() { list_entries "$1" "ComboBox#$2" | tr '\n' ' '; } # CAPTION WHICH-COMBO
size_is() { [ "$(window_size "$manager")" = "$1" ]; }
label_reads() { window_info "$manager" | grep -q "|$1\$"; }

wine "$dir/Varonel.exe" &
program=$!
check "the main window opens" wait_for 60 has_window "$main"
click_control "$main" リスト管理
check "リスト管理 opens the list manager" wait_for 30 has_window "$manager"
check "modal: the main window is disabled meanwhile" \
    test "$(window_info "$main" | awk '$1 == "enabled" { print $2 }')" = 0
check "at its smallest size, 6840 x 7485 twips: 456 x 499 pixels ($(window_size "$manager"))" \
    size_is 456x499
check_layout "its controls lie where the layout puts them at the smallest size" \
    "$manager" "$(current_manager_layout)"
check "it shows the main window's list, read from its file ($(entries))" \
    entries_are "$(pic b.bmp) $(pic a.bmp) $(pic b.bmp) "
click_entry "$manager" "ListBox#1" 0
check "a click on an entry previews it" wait_for 30 label_reads "1/3"
shoot "$SHOTS/list-manager-smallest.png"
# Where 閉じる is on the screen: "WIDTHxHEIGHT+X+Y", to compare its pictures at two sizes.
button_area() {
    window_info "$manager" | awk '$1 == "client" { cx = $2; cy = $3 }
        $1 == "control" && $0 ~ /\|閉じる$/ { print $8 "x" $9 + 0 "+" cx + $6 "+" cy + $7 }'
}
convert "$SHOTS/list-manager-smallest.png" -crop "$(button_area)" +repage "$dir/button-smallest.png"

# Two pictures dragged from another program's window onto the list.
wine "$HELPERS/drag_source.exe" "$(pic d.jpg)" "$(pic c.bmp)" > "$dir/drag.out" &
check "the drag source opens" wait_for 30 has_window "drag source"
read -r lx ly < <(control_point "$manager" "ListBox#1")
xdotool mousemove 80 50 mousedown 1
for step in 1 2 3 4 5 6; do
    xdotool mousemove $((80 + (lx - 80) * step / 6)) $((50 + (ly - 50) * step / 6))
done
xdotool mouseup 1
dropped() { grep -q dropped "$dir/drag.out"; }
check "the drag ends in a drop" wait_for 30 dropped
expected="$(pic b.bmp) $(pic a.bmp) $(pic b.bmp) $(pic c.bmp) $(pic d.jpg) "
check "the dropped pictures join the list in sorted order" wait_for 30 entries_are "$expected"

# ファイルパスで昇順, then 並び替え.
click_entry "$manager" "ListBox#4" 2
sort_chosen() { [ "$(list_current "$manager" "ListBox#4")" = 2 ]; }
check "ファイルパスで昇順 is chosen" wait_for 30 sort_chosen
click_control "$manager" 並び替え
expected="$(pic a.bmp) $(pic b.bmp) $(pic b.bmp) $(pic c.bmp) $(pic d.jpg) "
check "sorting by path puts the list in that order" wait_for 30 entries_are "$expected"

# a.bmp and, with Ctrl, d.jpg; then 選択削除.
click_entry "$manager" "ListBox#1" 0
wait_for 30 selection_is 0 || true
click_entry "$manager" "ListBox#1" 4 ctrl
check "two entries are selected" wait_for 30 selection_is "0 4"
check "with two selected, 上位へ移動 is disabled and 選択削除 enabled" \
    test "$(control_enabled "$manager" 上位へ移動)$(control_enabled "$manager" 選択削除)" = 01
click_control "$manager" 選択削除
check "選択削除 removes them" wait_for 30 entries_are "$(pic b.bmp) $(pic b.bmp) $(pic c.bmp) "
check "and disables itself" test "$(control_enabled "$manager" 選択削除)" = 0

# 重複削除: the question, Yes, then the count.
click_control "$manager" 重複削除
answer "はい(&Y)"
check "重複削除 asks first ($said)" grep -q 重複削除処理を行ってもよろしいですか <<<"$said"
answer OK
check "and says how many went ($said)" test "$said" = "１件のファイルを削除しました。"
check "the later copy is gone" wait_for 30 entries_are "$(pic b.bmp) $(pic c.bmp) "

# リスト追加: a device name is refused, then Holiday is made.
click_control "$manager" リスト追加
type_name CON
answer OK
check "a device name is refused ($said)" grep -q 装置の名前 <<<"$said"
check "and nothing is made" test ! -e "$dir/CON.Lst"
click_control "$manager" リスト追加
type_name Holiday
answer "はい(&Y)"
check "adding asks first ($said)" test "$said" = "リストファイル「Holiday.Lst」を作成します。 よろしいですか？"
# The folder listing gave the main window its order of names; the new one comes last.
listed=$(names_in "$main" 3)
added() { [ "$(names_in "$manager" 1)$(list_current "$manager" "ComboBox#1")" = "${listed}Holiday.Lst 2" ]; }
check "the new list is added last and chosen ($(names_in "$manager" 1))" wait_for 30 added
check "and shown empty" entries_are ""
check "leaving photos.lst wrote it" \
    test "$(iconv -f CP932 -t UTF-8 "$dir/photos.lst")" = "$(pic b.bmp)"$'\r\n'"$(pic c.bmp)"$'\r'
check "Holiday.Lst has no file yet" test ! -e "$dir/Holiday.Lst"

# other.lst chosen in the combo box with the keys, then リスト削除.
other=$(list_entries "$manager" "ComboBox#1" | grep -n '^other.lst$' | cut -d: -f1)
# A drop-down list is a window of its own: one more of the program's.
count_windows() { visible_windows --pid "$program" | grep -c . || true; }
before=$(count_windows)
more_windows() { [ "$(count_windows)" -gt "$before" ]; }
click_control "$manager" "ComboBox#1"
wait_for 30 more_windows || fail "the list of names drops down"
for _ in $(seq $((3 - other))); do xdotool key Up; done
xdotool key Return
check "other.lst is shown" wait_for 30 entries_are "$(pic a.bmp) "
click_control "$manager" リスト削除
answer "はい(&Y)"
check "deleting asks first ($said)" test "$said" = "リストファイル「other.lst」を削除します。 よろしいですか？"
gone() { [ ! -e "$dir/other.lst" ]; }
check "its file is gone" wait_for 30 gone
names=$(names_in "$manager" 1)
check "its name too ($names)" test "$names" = "$(sed 's/other.lst //' <<<"${listed}Holiday.Lst ")"
first=${names%% *}
expected=""
[ "$first" = photos.lst ] && expected="$(pic b.bmp) $(pic c.bmp) "
first_shown() { [ "$(list_current "$manager" "ComboBox#1") $(entries)" = "0 $expected" ]; }
check "the first list is shown, read from its file ($first)" wait_for 30 first_shown

# The border dragged far inside: the window stays at its smallest size all the while. Nothing
# is to change here, so each step gets a moment in which it could.
read -r wx wy ww wh < <(window_info "$manager" | awk '$1 == "window" { print $2, $3, $4, $5 }')
xdotool mousemove $((wx + ww - 2)) $((wy + wh - 2)) mousedown 1
sizes=""
for step in 1 2 3 4; do
    xdotool mousemove $((wx + ww - 2 - 60 * step)) $((wy + wh - 2 - 60 * step))
    sleep 0.3
    sizes="$sizes $(window_size "$manager")"
done
xdotool mouseup 1
check "dragged smaller, it never got below 456 x 499 (sizes while dragging:$sizes)" \
    test "$sizes" = " 456x499 456x499 456x499 456x499"
check "and stays there" size_is 456x499

# Then larger: 680 x 600 pixels (the window's bottom stays on the 768 pixels of the screen).
read -r wx wy ww wh < <(window_info "$manager" | awk '$1 == "window" { print $2, $3, $4, $5 }')
xdotool mousemove $((wx + ww - 2)) $((wy + wh - 2)) mousedown 1
for step in 1 2 3 4; do
    xdotool mousemove $((wx + ww - 2 + (680 - ww) * step / 4)) $((wy + wh - 2 + (600 - wh) * step / 4))
    # Halfway, with the button still held: the window has the size of the drag so far and its
    # controls have followed.
    if [ "$step" = 2 ]; then
        halfway="$(((680 + ww) / 2))x$(((600 + wh) / 2))"
        check "while the border is dragged the window grows with it ($halfway)" \
            wait_for 30 size_is "$halfway"
        check_layout "and its controls follow at once" "$manager" "$(current_manager_layout)"
    fi
done
xdotool mouseup 1
check "dragged larger it takes the size" wait_for 30 size_is 680x600
check_layout "at 680 x 600 the left frame takes the width and height the right column leaves" \
    "$manager" "$(current_manager_layout)"
click_entry "$manager" "ListBox#1" 1
check "the second entry is previewed" wait_for 30 label_reads "2/2"
shoot "$SHOTS/list-manager-larger.png"
convert "$SHOTS/list-manager-larger.png" -crop "$(button_area)" +repage "$dir/button-larger.png"
diff=$(compare -metric AE "$dir/button-smallest.png" "$dir/button-larger.png" null: 2>&1 || true)
check "the moved controls are painted at their new places: 閉じる looks as before (pixels differing: $diff)" \
    test "$diff" = 0

click_control "$manager" 閉じる
check "閉じる closes it" wait_for 30 no_window "$manager"
handed_back() { [ "$(names_in "$main" 3)" = "$names" ]; }
check "the main window has the list names back ($names)" wait_for 30 handed_back
photos=$(list_entries "$main" "ComboBox#3" | grep -n '^photos.lst$' | cut -d: -f1)
check "and shows the list the manager showed" \
    test "$(list_current "$main" "ComboBox#3") $(list_entries "$main" "ListBox#1" | tr '\n' ' ')" = \
    "$((photos - 1)) b.bmp c.bmp "
click_control "$main" 閉じる
check "closing the main window ends the program" wait_for 30 ended "$program"

listsection=$(tr -d '\r' < "$dir/Varonel.Ini" | sed -n '/^\[List\]/,/^\[/p' | grep = | sort | tr '\n' ' ')
check "the List section holds the size at the close, in twips ($listsection)" \
    test "$listsection" = "FormXS=10200 FormYS=9000 "
printf '%s\r\n%s\r\n' "$(pic b.bmp)" "$(pic c.bmp)" | write_cp932 "$dir/expected.lst"
check "photos.lst holds what the list manager left, each entry followed by CR LF" \
    cmp -s "$dir/photos.lst" "$dir/expected.lst"
check "Holiday.Lst was written as an empty list when it was left" \
    test -f "$dir/Holiday.Lst" -a ! -s "$dir/Holiday.Lst"
check "other.lst stays deleted" test ! -e "$dir/other.lst"

# Once more at 120 dots per inch, where a twip is not a whole number of pixels: the places
# are the layout's in pixels of that DPI. The prefix gets its DPI back however the run ends.
old_dpi=$(desktop_value LogPixels || true)
restore_dpi() {
    if [ -n "$old_dpi" ]; then
        wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$old_dpi" /f >/dev/null 2>&1
    else
        wine reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f >/dev/null 2>&1
    fi
    wineserver -w 2>/dev/null || true
}
trap 'status=$?; restore_dpi || true; [ "$status" = 0 ] || wineserver -k 2>/dev/null || true' EXIT
wineserver -w
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 120 /f >/dev/null 2>&1
wineserver -w
rm -f "$dir/Varonel.Ini"
wine "$dir/Varonel.exe" &
program=$!
check "at 120 DPI the main window opens" wait_for 60 has_window "$main"
at_dpi() { [ "$(window_info "$1" | awk '$1 == "dpi" { print $2 }')" = 120 ]; }
check "with that DPI" at_dpi "$main"
click_control "$main" リスト管理
check "and the list manager over it" wait_for 30 has_window "$manager"
check "at its smallest size, 6840 x 7485 twips: 570 x 624 pixels ($(window_size "$manager"))" \
    size_is 570x624
check_layout "its controls lie where the layout puts them at 120 DPI" \
    "$manager" "$(current_manager_layout)"
click_control "$manager" 閉じる
check "閉じる closes it" wait_for 30 no_window "$manager"
click_control "$main" 閉じる
check "and the program ends" wait_for 30 ended "$program"
listsection=$(tr -d '\r' < "$dir/Varonel.Ini" | sed -n '/^\[List\]/,/^\[/p' | grep = | sort | tr '\n' ' ')
# 7485 twips are 623.75 pixels: the window takes 624, which read back are 7488 twips.
check "the size is kept in twips, whatever the DPI ($listsection)" \
    test "$listsection" = "FormXS=6840 FormYS=7488 "
finish
