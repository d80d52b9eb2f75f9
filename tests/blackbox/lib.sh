# Helpers for the black-box runs of Varonel.exe under Wine. Sourced by each test script, which
# gets Varonel.exe and the folder of the test helpers as its two arguments. The caller
# (scripts/test) provides a private WINEPREFIX, the Japanese locale and DISPLAY.
set -euo pipefail

VARONEL_EXE=$1
HELPERS=$2
: "${WINEPREFIX:?black-box tests need a private WINEPREFIX}"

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

# ---- Windows of the running program, through window_info.exe (tests/win32/WindowInfo.cpp)

# What the system knows of the top-level window titled CAPTION (see WindowInfo.cpp); fails
# when there is none.
window_info() { wine "$HELPERS/window_info.exe" "$1" 2>/dev/null | tr -d '\r'; }

# Waits up to SECONDS (default 10) for a window titled CAPTION; fails if none comes.
await_window() {
    local tries=$(( ${2:-10} * 10 ))
    for _ in $(seq "$tries"); do
        window_info "$1" >/dev/null && return 0
        sleep 0.1
    done
    return 1
}

# Waits up to SECONDS (default 10) until no window is titled CAPTION.
await_no_window() {
    local tries=$(( ${2:-10} * 10 ))
    for _ in $(seq "$tries"); do
        window_info "$1" >/dev/null || return 0
        sleep 0.1
    done
    return 1
}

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
    sleep 0.3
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
    sleep 0.3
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
# area). Each edge is turned into pixels at the window's own DPI from the client area's
# origin, as the forms toolkit places controls. Flags: "auto" (the size follows the content:
# only the place is compared), "combo" (a drop-down list is as high as its font makes it: the
# height is not compared), "hidden" (the control must be hidden; all others must show). A text
# other than "-" must be the control's. Prints one line per difference; fails if any.
layout_differences() { # CAPTION LAYOUT
    local info
    info=$(window_info "$1") || { echo "no window titled $1"; return 1; }
    awk -F'|' '
        function round(v) { return v >= 0 ? int(v + 0.5) : -int(-v + 0.5) }
        function px(t) { return round(t * dpi / 1440) }
        FNR == NR {
            split($1, f, " ")
            if (f[1] == "dpi") dpi = f[2]
            if (f[1] == "control") {
                n++; kind[n] = tolower(f[3]); shown[n] = f[4]
                x[n] = f[6]; y[n] = f[7]; w[n] = f[8]; h[n] = f[9]; text[n] = $2
            }
            next
        }
        NF < 8 { next }
        {
            m++
            left[$1] = $4 + ($3 == "-" ? 0 : left[$3])
            top[$1] = $5 + ($3 == "-" ? 0 : top[$3])
            if (m > n) { print $1 ": missing"; bad++; next }
            ex = px(left[$1]); ey = px(top[$1])
            ew = px(left[$1] + $6) - ex; eh = px(top[$1] + $7) - ey
            what = ""
            if (kind[m] != tolower($2)) what = what " class " kind[m] " (not " $2 ")"
            if (x[m] != ex || y[m] != ey) what = what " at " x[m] "," y[m] " (not " ex "," ey ")"
            if ($8 !~ /auto/ && w[m] != ew) what = what " width " w[m] " (not " ew ")"
            if ($8 !~ /auto|combo/ && h[m] != eh) what = what " height " h[m] " (not " eh ")"
            if (shown[m] != ($8 ~ /hidden/ ? 0 : 1)) what = what " visible " shown[m]
            if (NF >= 9 && $9 != "-" && text[m] != $9) what = what " text \"" text[m] "\""
            if (what != "") { print $1 ":" what; bad++ }
        }
        END {
            if (n > m) { print n - m " controls more than the layout holds"; bad++ }
            exit bad > 0
        }' <(printf '%s\n' "$info") <(printf '%s\n' "$2")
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
