# Several monitors for the black-box runs: an X server with the dummy video driver, whose 16
# outputs Wine reports as monitors once they are switched on (xrandr). Sourced after lib.sh.
# Monitors are written WxH+X+Y in the desktop's coordinates, the primary first and at +0+0, so
# a monitor left of or above it has a negative X or Y.

xorg_pid=
xorg_dir=

# Starts Xorg on a free display and points DISPLAY at it. Fails when it does not come up
# (it needs root, the dummy driver and a free display).
start_xorg() {
    command -v Xorg >/dev/null && command -v xrandr >/dev/null || return 1
    xorg_dir=$(mktemp -d -t varonel-xorg.XXXXXX)
    cat >"$xorg_dir/xorg.conf" <<'EOF'
Section "Device"
    Identifier "dummy"
    Driver "dummy"
    VideoRam 256000
EndSection
Section "Monitor"
    Identifier "monitor"
    HorizSync 5.0-1000.0
    VertRefresh 5.0-200.0
EndSection
Section "Screen"
    Identifier "screen"
    Device "dummy"
    Monitor "monitor"
    DefaultDepth 24
    SubSection "Display"
        Depth 24
        Virtual 3200 2400
    EndSubSection
EndSection
EOF
    local fdfile="$xorg_dir/display"
    Xorg -displayfd 9 -config "$xorg_dir/xorg.conf" -noreset -nolisten tcp \
        -logfile "$xorg_dir/xorg.log" 9>"$fdfile" >/dev/null 2>&1 &
    xorg_pid=$!
    local deadline=$((SECONDS + 30))
    until [ -s "$fdfile" ] || ! kill -0 "$xorg_pid" 2>/dev/null || [ "$SECONDS" -ge "$deadline" ]; do
        sleep 0.05
    done
    [ -s "$fdfile" ] || return 1
    export DISPLAY=":$(cat "$fdfile")"
}

stop_xorg() {
    [ -n "$xorg_pid" ] && kill "$xorg_pid" 2>/dev/null && wait "$xorg_pid" 2>/dev/null
    xorg_pid=
    [ -n "$xorg_dir" ] && rm -rf "$xorg_dir"
    return 0
}

# Prints "W H X Y" of a monitor written WxH+X+Y.
monitor_fields() {
    [[ $1 =~ ^([0-9]+)x([0-9]+)([+-][0-9]+)([+-][0-9]+)$ ]] || return 1
    echo "${BASH_REMATCH[1]} ${BASH_REMATCH[2]} $((BASH_REMATCH[3])) $((BASH_REMATCH[4]))"
}

# Prints "X Y W H", the bounding rectangle of the monitors, in the desktop's coordinates.
bounds() {
    local m w h x y left= top= right= bottom=
    for m in "$@"; do
        read -r w h x y <<<"$(monitor_fields "$m")"
        [ -n "$left" ] && [ "$left" -le "$x" ] || left=$x
        [ -n "$top" ] && [ "$top" -le "$y" ] || top=$y
        [ -n "$right" ] && [ "$right" -ge $((x + w)) ] || right=$((x + w))
        [ -n "$bottom" ] && [ "$bottom" -ge $((y + h)) ] || bottom=$((y + h))
    done
    echo "$left $top $((right - left)) $((bottom - top))"
}

# Switches on one output for each monitor given (the first the primary) and the rest off.
arrange() {
    local bx by _w _h
    read -r bx by _w _h <<<"$(bounds "$@")"
    local args=() i=0 m w h x y
    for m in "$@"; do
        read -r w h x y <<<"$(monitor_fields "$m")"
        local mode="v${w}x${h}"
        # A mode of that size, with timings that the dummy's wide ranges take; made once, so
        # the second time it is refused.
        # shellcheck disable=SC2046
        xrandr --newmode "$mode" $(gtf "$w" "$h" 60 | sed -n 's/^ *Modeline "[^"]*" *//p') 2>/dev/null || true
        xrandr --addmode "DUMMY$i" "$mode" 2>/dev/null || true
        args+=(--output "DUMMY$i" --mode "$mode" --pos "$((x - bx))x$((y - by))")
        [ "$i" = 0 ] && args+=(--primary)
        i=$((i + 1))
    done
    for ((; i < 16; i++)); do
        args+=(--output "DUMMY$i" --off)
    done
    local bw bh
    read -r _ _ bw bh <<<"$(bounds "$@")"
    xrandr "${args[@]}" --fb "${bw}x${bh}" || return 1
    # Wine takes in the outputs as the X server last told them; an output switched on is told
    # to it only once a client asks the server to look at the outputs again (xrandr -q), and
    # now and then one switched off stays reported until Wine's desktop starts afresh.
    local deadline=$((SECONDS + 40)) restart=$((SECONDS + 8))
    until wine_sees_monitors "$@"; do
        if [ "$SECONDS" -ge "$deadline" ]; then
            echo "Wine reports $(wine "$HELPERS/list_monitors.exe" | tr -d '\r' | tr '\n' ' ')instead of $*" >&2
            return 1
        fi
        if [ "$SECONDS" -ge "$restart" ] && [ "${keep_wine:-}" != 1 ]; then
            wineserver -k 2>/dev/null || true
            wineserver -w 2>/dev/null || true
            restart=$deadline
        fi
        xrandr -q >/dev/null
        sleep 0.2
    done
}

# Whether a program is told exactly these monitors.
wine_sees_monitors() {
    [ "$(timeout 30 wine "$HELPERS/list_monitors.exe" 2>/dev/null | tr -d '\r' | sort)" = \
        "$(printf '%s\n' "$@" | sort)" ]
}
