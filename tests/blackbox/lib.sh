# Helpers for the black-box runs of Varonel.exe under Wine. Sourced by each test script, which
# gets Varonel.exe and the folder of the test helpers as its two arguments. The caller
# (scripts/test) provides a private WINEPREFIX, the Japanese locale and DISPLAY.
set -euo pipefail

VARONEL_EXE=$1
HELPERS=$2
: "${WINEPREFIX:?black-box tests need a private WINEPREFIX}"
SHOTS=${VARONEL_SHOTS:-${TMPDIR:-/tmp}}

# A run that stops early leaves nothing of its own behind for the next one to meet.
trap '[ "$?" = 0 ] || wineserver -k 2>/dev/null || true' EXIT

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }
check() { # check DESCRIPTION COMMAND...
    local what=$1; shift
    if "$@"; then pass "$what"; else fail "$what"; fi
}
finish() {
    wineserver -w 2>/dev/null || true
    [ "$failures" = 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
}

# A fresh program folder C:\<name>\ holding Varonel.exe; prints its Unix path.
install_varonel() {
    local dir="$WINEPREFIX/drive_c/$1"
    rm -rf "$dir"
    mkdir -p "$dir"
    cp "$VARONEL_EXE" "$dir/Varonel.exe"
    echo "$dir"
}

# Writes a file in code page 932 from UTF-8 text given on standard input.
write_cp932() { iconv -f UTF-8 -t CP932 > "$1"; }

# Runs a Windows program, at most $timeout seconds (default 60); returns its exit code.
run_wine() {
    timeout "${timeout:-60}" wine "$@"
}

# A value under HKCU\Control Panel\Desktop, empty when there is none.
desktop_value() {
    wine reg query 'HKCU\Control Panel\Desktop' /v "$1" 2>/dev/null | tr -d '\r' |
        awk -v k="$1" '$1 == k { print $NF }'
}

# wait_for SECONDS COMMAND...: runs COMMAND every tenth of a second until it succeeds; fails
# when SECONDS pass first. Every wait in these runs is for the condition that the next step
# needs, so a slow machine makes a run slower, not wrong. COMMAND runs in this shell, so a
# function can leave what it saw in variables.
wait_for() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

ended() { ! kill -0 "$1" 2>/dev/null; }

# --- The screen -----------------------------------------------------------------------------
# Windows are found through X: Wine gives every top-level window an X window (inside a virtual
# desktop, a child of the desktop's), named by its caption and classed by its program's name.

shoot() { import -display "$DISPLAY" -window root "$1" 2>/dev/null; }
pixel() { convert "$1" -format "%[pixel:p{$2,$3}]" info:; } # SHOT X Y

# Prints "X Y WIDTH HEIGHT", the place of an X window on the screen. (Without an id xwininfo
# would wait for a click on a window.)
geometry() {
    [ -n "$1" ] || return 1
    xwininfo -id "$1" 2>/dev/null | awk '
        /Absolute upper-left X:/ { x = $NF } /Absolute upper-left Y:/ { y = $NF }
        /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF }
        END { if (w == "") exit 1; print x, y, w, h }'
}

# The visible X windows of a program (by its exe name, or --pid PID), one id a line.
visible_windows() {
    if [ "$1" = --pid ]; then
        xdotool search --onlyvisible --pid "$2" 2>/dev/null
    else
        xdotool search --onlyvisible --classname "^$1\$" 2>/dev/null
    fi
}

# Wine's caption bar, measured on a screenshot: prints "LEFT TOP BOTTOM" for WINDOW, the bar's
# offset from the window's left edge and its first and past-the-last row from the window's
# top. The bar is the first run of at least eight rows of one colour down the window's middle
# column, and it ends within the window's first 64 rows: a window mapped but not yet painted is
# one colour all the way down, and fails until it is painted, instead of giving a bar of 64.
caption_bar() { # WINDOW SHOT
    local x y w h
    read -r x y w h < <(geometry "$1") || return 1
    local rows=$((h < 64 ? h : 64))
    local top bottom colour
    read -r top bottom colour < <(convert "$2" -crop "1x${rows}+$((x + w / 2))+$y" +repage txt:- |
        awk 'NR > 1 && !done { match($0, /#[0-9A-Fa-f]+/); c = substr($0, RSTART, RLENGTH)
                               r = NR - 2
                               if (c != last) { start = r; last = c }
                               if (r - start + 1 >= 8) { found = 1; colour = c; from = start; to = r + 1 }
                               else if (found) done = 1 }
             END { if (done) print from, to, colour; else exit 1 }') || return 1
    local left
    left=$(convert "$2" -crop "$((w / 2))x1+$x+$((y + (top + bottom) / 2))" +repage txt:- |
        awk -v c="$colour" 'NR > 1 && !found && index($0, c) { at = NR - 2; found = 1 }
                            END { if (!found) exit 1; print at }') || return 1
    echo "$left $top $bottom"
}

# Prints "X Y", where WINDOW's client area starts on the screen: inside the frame beside the
# caption bar and below the bar and the one-pixel line that the caption's height includes.
client_origin() { # WINDOW SHOT
    local x y w h left top bottom
    read -r x y w h < <(geometry "$1") || return 1
    read -r left top bottom < <(caption_bar "$1" "$2") || return 1
    echo $((x + left)) $((y + bottom + 1))
}

# Form layouts are written in twips; at 96 dots per inch a pixel is 15 twips.
px() { echo $(($1 / 15)); }

# --- Wine's virtual desktop -----------------------------------------------------------------

# Starts PROGRAM ARGS... in a 1024 x 768 virtual desktop with a taskbar; $! is the desktop's.
start_desktop() { wine explorer /desktop=shell,1024x768 "$@" & }
desktop_window() { xdotool search --onlyvisible --name '^shell( - |$)' 2>/dev/null | sed -n 1p; }

# The taskbar: the desktop's own window that spans its width along its bottom edge.
taskbar_window() {
    local desktop dx dy dw dh id x y w h
    desktop=$(desktop_window) && [ -n "$desktop" ] || return 1
    read -r dx dy dw dh < <(geometry "$desktop") || return 1
    for id in $(visible_windows explorer.exe); do
        [ "$id" = "$desktop" ] && continue
        read -r x y w h < <(geometry "$id") || continue
        [ "$x" = "$dx" ] && [ "$w" = "$dw" ] && [ $((y + h)) = $((dy + dh)) ] && { echo "$id"; return; }
    done
    return 1
}

# Prints "X Y", the middle of the notification icon on a screenshot: whatever stands out from
# the taskbar's background in its right-hand quarter, where nothing but the icons is drawn.
tray_icon() { # SHOT
    local x y w h box
    read -r x y w h < <(geometry "$(taskbar_window)") || return 1
    local from=$((x + w * 3 / 4))
    box=$(convert "$1" -crop "$((x + w - from))x$h+$from+$y" +repage -format '%@' info: 2>/dev/null) ||
        return 1
    [[ $box =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] && [ "${BASH_REMATCH[1]}" -gt 0 ] || return 1
    echo $((from + BASH_REMATCH[3] + BASH_REMATCH[1] / 2)) $((y + BASH_REMATCH[4] + BASH_REMATCH[2] / 2))
}

# Prints "X Y", the middle of a popup menu's last item on a screenshot: between the menu's
# lowest separator and its bottom edge. Separators (and the edges) are the rows that are one
# colour other than the menu's background across the middle half of its width.
last_menu_item() { # MENU SHOT
    local x y w h row
    read -r x y w h < <(geometry "$1") || return 1
    row=$(convert "$2" -crop "$((w / 2))x$h+$((x + w / 4))+$y" +repage txt:- | awk -v h="$h" '
        NR > 1 { split($1, at, /[,:]/); r = at[2]; match($0, /#[0-9A-Fa-f]+/)
                 c = substr($0, RSTART, RLENGTH)
                 if (!(r in first)) first[r] = c; else if (first[r] != c) mixed[r] = 1 }
        END { for (r = 0; r < h; ++r) if (!(r in mixed)) count[first[r]]++
              for (c in count) if (count[c] > most) { most = count[c]; background = c }
              r = h - 1
              while (r >= 0 && !(r in mixed) && first[r] != background) --r # the bottom edge
              edge = r + 1
              while (r >= 0 && ((r in mixed) || first[r] == background)) --r # the last item
              if (r < 0 || edge >= h) exit 1
              print int((r + edge) / 2) }') || return 1
    echo $((x + w / 2)) $((y + row))
}

# --- The program's windows as the system knows them -----------------------------------------
# window_info.exe (tests/win32/WindowInfo.cpp) asks the system about a top-level window of the
# program by its caption: its bounds, client area and DPI, and each child control's class,
# place, state, text and, for lists, entries.

# What the system knows of the top-level window titled CAPTION (see WindowInfo.cpp); fails
# when there is none.
window_info() { wine "$HELPERS/window_info.exe" "$1" 2>/dev/null | tr -d '\r'; }

# Whether a window titled CAPTION is there, and whether none is: for wait_for.
has_window() { window_info "$1" >/dev/null; }
no_window() { ! has_window "$1"; }

# The screen point at the middle of a control of the window titled CAPTION, chosen by its
# text (TEXT) or, as "#N", by its place among the controls of its class ("ListBox#1" is the
# first list box): prints "X Y".
control_point() {
    window_info "$1" | awk -v want="$2" '
        $1 == "client" { cx = $2; cy = $3 }
        $1 == "control" {
            text = $0; sub(/^[^|]*\|/, "", text)
            seen[$3]++
            if (text == want || $3 "#" seen[$3] == want) {
                print cx + $6 + int($8 / 2), cy + $7 + int($9 / 2); exit
            }
        }'
}

# Clicks a control (see control_point), with KEYS held (ctrl, shift) if given.
click_control() { # CAPTION CONTROL [KEYS]
    local at
    at=$(control_point "$1" "$2")
    [ -n "$at" ] || { echo "no control $2 in $1" >&2; return 1; }
    # shellcheck disable=SC2086
    xdotool mousemove $at
    if [ -n "${3:-}" ]; then
        xdotool keydown "$3" click 1 keyup "$3"
    else
        xdotool click 1
    fi
}

# Clicks entry INDEX of a list box (see control_point for LIST), with KEYS held if given.
click_entry() { # CAPTION LIST INDEX [KEYS]
    local at
    at=$(window_info "$1" | awk -v want="$2" -v index_="$3" '
        $1 == "client" { cx = $2; cy = $3 }
        $1 == "control" {
            text = $0; sub(/^[^|]*\|/, "", text)
            seen[$3]++
            if (text == want || $3 "#" seen[$3] == want) { id = $2; x = cx + $6; y = cy + $7 }
        }
        $1 == "list" && $2 == id && id != "" {
            # Two pixels of client edge, then rows of the item height from the top entry.
            print x + 20, y + 2 + ($3 == 0 ? 0 : (index_ - $6) * $5) + int($5 / 2); exit
        }')
    [ -n "$at" ] || { echo "no list $2 in $1" >&2; return 1; }
    # shellcheck disable=SC2086
    xdotool mousemove $at
    if [ -n "${4:-}" ]; then
        xdotool keydown "$4" click 1 keyup "$4"
    else
        xdotool click 1
    fi
}

# The entries of a list or combo box (see control_point), one per line.
list_entries() { # CAPTION LIST
    window_info "$1" | awk -v want="$2" '
        $1 == "control" {
            text = $0; sub(/^[^|]*\|/, "", text)
            seen[$3]++
            if (text == want || $3 "#" seen[$3] == want) id = $2
        }
        $1 == "item" && $2 == id && id != "" { text = $0; sub(/^[^|]*\|/, "", text); print text }'
}

# The indexes of the selected entries of a list box, on one line; "current N" for the entry
# with the focus or chosen in a combo box.
list_selection() { # CAPTION LIST
    window_info "$1" | awk -v want="$2" '
        $1 == "control" {
            text = $0; sub(/^[^|]*\|/, "", text)
            seen[$3]++
            if (text == want || $3 "#" seen[$3] == want) id = $2
        }
        $1 == "item" && $2 == id && id != "" && $4 ~ /^1/ { line = line " " $3 }
        END { print substr(line, 2) }'
}
list_current() { # CAPTION LIST
    window_info "$1" | awk -v want="$2" '
        $1 == "control" {
            text = $0; sub(/^[^|]*\|/, "", text)
            seen[$3]++
            if (text == want || $3 "#" seen[$3] == want) id = $2
        }
        $1 == "list" && $2 == id && id != "" { print $4; exit }'
}

# Whether a control (see control_point) is enabled: prints 1 or 0.
control_enabled() { # CAPTION CONTROL
    window_info "$1" | awk -v want="$2" '
        $1 == "control" {
            text = $0; sub(/^[^|]*\|/, "", text)
            seen[$3]++
            if (text == want || $3 "#" seen[$3] == want) { print $5; exit }
        }'
}

# The outer size of the window titled CAPTION: prints "WIDTHxHEIGHT" in pixels.
window_size() { window_info "$1" | awk '$1 == "window" { print $4 "x" $5 }'; }

# Compares every child control of the window titled CAPTION, in the order the window made
# them, with LAYOUT: one line per control, "name|class|container|left|top|width|height|flags|
# text", in twips relative to the container (an earlier line's name, or - for the client
# area), turned into pixels at the window's own DPI as the toolkit places controls (the rules
# are tests/win32/LayoutCompare.h, which the platform tests use too). Flags: "nosize" (the
# size follows the content: only the place is compared), "noheight" (a drop-down list is as
# high as its font makes it: the height is not compared), "hidden" (the control must be
# hidden; all others must show). A text other than "-" must be the control's. Prints one line
# per difference; fails if any.
layout_differences() { # CAPTION LAYOUT
    has_window "$1" || { echo "no window titled $1"; return 1; }
    printf '%s\n' "$2" | wine "$HELPERS/window_info.exe" "$1" --layout 2>/dev/null | tr -d '\r'
}

# check_layout DESCRIPTION CAPTION LAYOUT: a check that the window matches LAYOUT.
check_layout() {
    local differences
    if differences=$(layout_differences "$2" "$3"); then
        pass "$1"
    else
        fail "$1: $(tr '\n' ';' <<<"$differences")"
    fi
}
