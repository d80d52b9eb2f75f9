#!/usr/bin/env bash
# scripts/notices on a made-up link map: every linked archive outside the build folder comes out
# as its component (a dependency prefix's notice/, or the Debian package that owns it) with its
# version, its files and its copyright text, the licence texts referred to are appended, the
# required statements are made; and a linked archive that belongs to no component fails the run.
set -euo pipefail
notices=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
check() { # DESCRIPTION COMMAND...
    if "${@:2}"; then echo "ok: $1"; else echo "FAIL: $1" >&2; failures=$((failures + 1)); fi
}

# Two dependency prefixes, as the deps builders leave them, and a build folder of our own.
prefix() { # NAME VERSION COPYRIGHT
    mkdir -p "$work/deps/$1/lib" "$work/deps/$1/notice"
    : >"$work/deps/$1/lib/lib$1.a"
    echo "$1 $2" >"$work/deps/$1/notice/version"
    printf '%s\n' "$3" >"$work/deps/$1/notice/copyright"
}
prefix libjpeg-turbo 1:2.1.5-2 'Files: *
Copyright: the libjpeg-turbo Project
License: BSD-3-clause'
prefix zlib 1:1.2.13.dfsg-1 'Files: *
License: GPL-2+
 On Debian systems see /usr/share/common-licenses/GPL-2.'
mkdir -p "$work/build"
: >"$work/build/libown.a"
crt=$(x86_64-w64-mingw32-gcc-posix -print-file-name=crt2.o 2>/dev/null || true)
map() { # ARCHIVE...: a map whose first section takes a member from each, then the loaded crt
    echo 'Archive member included to satisfy reference by file (symbol)'
    echo
    for a in "$@"; do
        echo "$a(member.o)"
        echo '                              main.o (symbol)'
        # A member's name may hold blanks and brackets.
        echo "$a(\$(basename x.c .c).o)"
        echo '                              main.o (other)'
    done
    echo
    echo 'Discarded input sections'
    echo
    echo 'Linker script and memory map'
    [ -z "$crt" ] || echo "LOAD $crt"
    echo 'LOAD libvaronel_app.a'
}
map "$work/deps/zlib/lib/libzlib.a" "$work/deps/libjpeg-turbo/lib/liblibjpeg-turbo.a" \
    "$work/build/libown.a" libvaronel_core.a >"$work/good.map"
run() { python3 "$notices" "$1" "$work/out.txt" --title "Varonel 9.99" --own "$work/build"; }
check "a map of known components gives notices" run "$work/good.map"
text=$(cat "$work/out.txt" 2>/dev/null || true)
has() { grep -qF -- "$1" <<<"$text"; }
check "each dependency with its version" has "zlib 1:1.2.13.dfsg-1"
check "and its copyright text" has "Copyright: the libjpeg-turbo Project"
check "and what of it was linked" has "Linked into Varonel.exe: liblibjpeg-turbo.a"
check "the IJG's sentence where libjpeg-turbo is linked" \
    has "This software is based in part on the work of the Independent JPEG Group."
check "the licence text referred to, appended" has "Licence text referred to above as /usr/share/common-licenses/GPL-2"
check "in whole" grep -q "GNU GENERAL PUBLIC LICENSE" "$work/out.txt"
check "nothing of the program's own" test "$(grep -c 'libown\|libvaronel' "$work/out.txt")" = 0
if [ -n "$crt" ]; then
    check "the MinGW-w64 runtime from its Debian package" has "mingw-w64 $(dpkg-query -W -f='${Version}' mingw-w64-x86-64-dev)"
fi

# An archive that came from somewhere without a notice.
mkdir -p "$work/elsewhere/lib"
: >"$work/elsewhere/lib/libstray.a"
map "$work/deps/zlib/lib/libzlib.a" "$work/elsewhere/lib/libstray.a" >"$work/stray.map"
rm -f "$work/out.txt"
check "a linked archive of no component fails the run" bash -c '! "$@" 2>"'"$work"'/err"' _ \
    python3 "$notices" "$work/stray.map" "$work/out.txt" --title T --own "$work/build"
check "naming it" grep -qF "$work/elsewhere/lib/libstray.a" "$work/err"
check "and writes no notices" test ! -e "$work/out.txt"
# A map line of a form not known (a member section that ends without a heading it knows).
{ map "$work/deps/zlib/lib/libzlib.a"; } | sed 's/^Discarded input sections$/Something new/' >"$work/odd.map"
check "a map line that is not understood fails the run" bash -c '! "$@" 2>/dev/null' _ \
    python3 "$notices" "$work/odd.map" "$work/out.txt" --title T --own "$work/build"
# A prefix whose notice lacks its copyright file.
rm "$work/deps/zlib/notice/copyright"
check "an incomplete notice fails the run" bash -c '! "$@" 2>/dev/null' _ \
    python3 "$notices" "$work/good.map" "$work/out.txt" --title T --own "$work/build"

[ "$failures" = 0 ]
