#!/usr/bin/env bash
# Deletions on a read-only volume, where Wine's DeleteFileW reports success and the file
# stays: a file on a read-only mount, and the Startup folder itself mounted read-only with the
# shortcut in it. The platform tests named below check that neither counts as deleted. Gets
# the platform tests' exe (not Varonel.exe) as its first argument. Mounting needs root: without
# it the run is skipped (exit code 77).
source "$(dirname "$0")/lib.sh"

tests_exe=$VARONEL_EXE
mounts=()
cleanup_mounts() {
    local m
    for m in "${mounts[@]}"; do umount "$m" 2>/dev/null || true; done
}
trap 'cleanup_mounts; [ "$?" = 0 ] || wineserver -k 2>/dev/null || true' EXIT
# Mounts FOLDER over itself, read-only.
read_only() {
    mount --bind "$1" "$1" 2>/dev/null || return 1
    mounts+=("$1")
    mount -o remount,bind,ro "$1" 2>/dev/null
}

# Runs the platform tests of FILTER with the environment given; true when one ran and passed.
passes() { # FILTER VARIABLE=VALUE...
    local filter=$1 out
    shift
    out=$(env "$@" timeout 120 wine "$tests_exe" --gtest_filter="$filter" 2>&1) || {
        echo "$out" >&2
        return 1
    }
    grep -q '^\[       OK \]' <<<"$out" || { echo "$out" >&2; return 1; }
}

volume=$(mktemp -d)
echo x > "$volume/kept.lnk"
if ! read_only "$volume"; then
    echo "skipped: no read-only mount can be made here (needs root)"
    exit 77
fi
check "the mount is read-only" bash -c "! touch '$volume/other' 2>/dev/null"
file="Z:$(tr / '\\' <<<"$volume")\\kept.lnk"
check "a deletion that leaves the file is reported" \
    passes 'Win32ReadOnlyVolume.*' VARONEL_READONLY_FILE="$file"
check "and the file is still there" test -f "$volume/kept.lnk"

startup=$(winepath -u "$(run_wine "$HELPERS/read_shortcut.exe" folder | tr -d '\r')" 2>/dev/null)
mkdir -p "$startup"
echo x > "$startup/Varonel Start Up.lnk"
wineserver -w
check "the Startup folder mounted read-only" read_only "$startup"
check "a shortcut that stays after its deletion is reported" \
    passes 'Win32ReadOnlyStartup.*' VARONEL_READONLY_STARTUP=1
check "and it is still there" test -f "$startup/Varonel Start Up.lnk"

wineserver -w
cleanup_mounts
mounts=()
rm -f "$startup/Varonel Start Up.lnk"
rm -rf "$volume"
finish
