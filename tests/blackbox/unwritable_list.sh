#!/usr/bin/env bash
# A list file on a read-only medium, used as a person would: the main window switches away from
# it and back and opens the list manager without a word while nothing was changed; once a
# picture was dragged onto it, リスト管理 asks whether to go on without it, and いいえ stays
# with it while はい opens the list manager on the list as its file holds it. The file stays as
# it was throughout.
#
# The list file is made read-only by a read-only bind mount over it (as root the file's mode
# does not stop Wine), in a mount namespace of this run's own, so that nothing outside it sees
# the mount and it goes when the run ends. The Wine server opens the files, so it starts in
# here too: the one of the prefix is let go first. Mounting needs root: without it the run is
# skipped (exit code 77).
if [ -z "${VARONEL_OWN_MOUNTS:-}" ]; then
    : "${WINEPREFIX:?black-box tests need a private WINEPREFIX}"
    wineserver -w 2>/dev/null || true
    if ! unshare --mount --propagation private true 2>/dev/null; then
        echo "skipped: a mount namespace of its own needs root" >&2
        exit 77
    fi
    VARONEL_OWN_MOUNTS=1 exec unshare --mount --propagation private bash "$0" "$@"
fi
source "$(dirname "$0")/lib.sh"

dir=$(install_varonel RoList)
pics="$dir/写真"
mkdir -p "$pics"
convert -size 64x48 'xc:rgb(220,40,40)' "BMP3:$pics/a.bmp"
convert -size 64x48 'xc:rgb(40,180,60)' "BMP3:$pics/b.bmp"
convert -size 48x64 'xc:rgb(40,60,220)' "BMP3:$pics/c.bmp"
convert -size 48x64 'xc:rgb(200,200,60)' "BMP3:$pics/new.bmp"
pic() { echo "C:\\RoList\\写真\\$1"; }
printf '%s\r\n%s\r\n' "$(pic a.bmp)" "$(pic b.bmp)" | write_cp932 "$dir/photos.lst"
printf '%s\r\n' "$(pic c.bmp)" | write_cp932 "$dir/other.lst"
cp "$dir/photos.lst" "$dir/photos.before"
printf '[Main]\r\nList=photos.lst\r\nFileNo=0\r\n' > "$dir/Varonel.Ini"
mount --bind "$dir/photos.lst" "$dir/photos.lst"
mount -o remount,bind,ro "$dir/photos.lst"
check "photos.lst cannot be written" bash -c "! : 2>/dev/null >> '$dir/photos.lst'"

main='Varonel Ver1.04'
manager='リスト管理画面'
box=Varonel # the program's message boxes

box_text() {
    window_info "$box" | awk '$1 == "control" && $3 == "Static" {
        t = $0; sub(/^[^|]*\|/, "", t); if (t != "") { printf "%s%s", sep, t; sep = " " } }'
}
shown() { list_entries "$main" "ListBox#1" | tr '\n' ' '; } # the main window's file names
shows() { [ "$(shown)" = "$1" ]; }
no_box() { no_window "$box"; }

# Chooses the list NAME in the main window's combo box, with the keys in its drop-down list.
count_windows() { visible_windows --pid "$program" | grep -c . || true; }
choose_list() { # NAME
    local want now before key=Down
    want=$(list_entries "$main" "ComboBox#3" | grep -n "^$1\$" | cut -d: -f1)
    now=$(($(list_current "$main" "ComboBox#3") + 1))
    before=$(count_windows)
    more_windows() { [ "$(count_windows)" -gt "$before" ]; }
    click_control "$main" "ComboBox#3"
    wait_for 30 more_windows || return 1
    [ "$want" -lt "$now" ] && key=Up
    for _ in $(seq $((want > now ? want - now : now - want))); do xdotool key "$key"; done
    xdotool key Return
}

wine "$dir/Varonel.exe" &
program=$!
check "the main window opens" wait_for 60 has_window "$main"
check "it shows photos.lst" wait_for 30 shows "a.bmp b.bmp "

choose_list other.lst
check "the switch away from it goes on" wait_for 30 shows "c.bmp "
choose_list photos.lst
check "and back" wait_for 30 shows "a.bmp b.bmp "
click_control "$main" リスト管理
check "リスト管理 opens the list manager" wait_for 30 has_window "$manager"
check "nothing was changed: no message ($(box_text 2>/dev/null))" no_box
click_control "$manager" 閉じる
check "閉じる closes it" wait_for 30 no_window "$manager"
check "without a message" no_box

# A picture dragged onto the list: now there is something the file cannot take.
wine "$HELPERS/drag_source.exe" "$(pic new.bmp)" > "$dir/drag.out" &
check "the drag source opens" wait_for 30 has_window "drag source"
read -r lx ly < <(control_point "$main" "ListBox#1")
xdotool mousemove 80 50 mousedown 1
for step in 1 2 3 4 5 6; do
    xdotool mousemove $((80 + (lx - 80) * step / 6)) $((50 + (ly - 50) * step / 6))
done
xdotool mouseup 1
dropped() { grep -q dropped "$dir/drag.out"; }
check "the drag ends in a drop" wait_for 30 dropped
check "the picture joins the list" wait_for 30 shows "a.bmp b.bmp new.bmp "

question="リストファイル「photos.lst」に書き込めないため、変更を保存できません。 変更を破棄して、リスト管理画面を開きますか？"
said=""
asked() { has_window "$box" && said=$(box_text) && [ -n "$said" ]; }
click_control "$main" リスト管理
check "リスト管理 asks first" wait_for 30 asked
check "whether to go on without the change ($said)" test "$said" = "$question"
check "with はい and いいえ" test "$(control_point "$box" "はい(&Y)")" != "" -a \
    "$(control_point "$box" "いいえ(&N)")" != ""
click_control "$box" "いいえ(&N)"
check "いいえ closes the question" wait_for 30 no_box
check "and stays: no list manager" no_window "$manager"
check "with the picture still in the list" shows "a.bmp b.bmp new.bmp "

click_control "$main" リスト管理
check "asked again" wait_for 30 asked
click_control "$box" "はい(&Y)"
check "はい opens the list manager" wait_for 30 has_window "$manager"
manager_shows() { [ "$(list_entries "$manager" "ListBox#1" | tr '\n' ' ')" = "a.bmp b.bmp " ]; }
check "on the list as its file holds it" wait_for 30 manager_shows
click_control "$manager" 閉じる
check "閉じる closes it" wait_for 30 no_window "$manager"
check "and the main window shows the file's list again" wait_for 30 shows "a.bmp b.bmp "
check "without a message" no_box
click_control "$main" 閉じる
check "closing the main window ends the program" wait_for 30 ended "$program"
check "photos.lst is as it was" cmp -s "$dir/photos.lst" "$dir/photos.before"
check "nothing is left beside it" test -z "$(find "$dir" -name 'photos.lst?*')"
finish
