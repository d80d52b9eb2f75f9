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
