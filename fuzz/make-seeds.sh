#!/usr/bin/env bash
# Makes the fuzz targets' seed inputs into the folder given as the only argument, one folder a
# target: small pictures from ImageMagick and libjpeg-turbo's cjpeg in every form the readers
# know, and list files and settings texts written here.
set -euo pipefail
out=${1:?usage: make-seeds.sh FOLDER}
rm -rf "$out"
mkdir -p "$out"/{bmp,jpeg_walk,pictures,list_file,settings,compose,device_names}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

convert -size 13x7 xc: -sparse-color bilinear '0,0 red 12,0 yellow 0,6 blue 12,6 lime' small.png
convert small.png -type TrueColor BMP3:bmp24.bmp
convert small.png -type TrueColor -flip -define bmp:format=bmp4 bmp24-v4.bmp
convert small.png -alpha set -define bmp3:alpha=true BMP3:bmp32.bmp # 32 bits, uncompressed
convert small.png -type Palette BMP3:bmp8.bmp
convert small.png -type Palette -compress RLE BMP3:bmp8-rle.bmp
convert small.png -monochrome BMP3:bmp1.bmp
convert small.png -type TrueColor -define bmp:subtype=RGB565 bmp16-565.bmp
convert small.png -type TrueColor BMP2:bmp24-os2.bmp # 12-byte OS/2 header
convert small.png -type TrueColor ppm:small.ppm
convert small.png -quality 85 -sampling-factor 2x2 baseline.jpg
convert small.png -quality 85 -sampling-factor 2x1 -define jpeg:restart-interval=1 restart.jpg
convert small.png -quality 85 -interlace JPEG progressive.jpg
convert small.png -quality 85 -colorspace Gray grey.jpg
convert small.png -quality 85 -colorspace CMYK cmyk.jpg
cjpeg -arithmetic -outfile arithmetic.jpg small.ppm
cjpeg -arithmetic -progressive -outfile arithmetic-progressive.jpg small.ppm
cjpeg -optimize -sample 1x1 -outfile optimised444.jpg small.ppm

cp bmp*.bmp "$out/bmp/"
cp ./*.jpg "$out/jpeg_walk/"
cp ./*.jpg bmp24.bmp bmp32.bmp bmp8-rle.bmp bmp16-565.bmp "$out/pictures/"
# The other formats: PNG (true colour, palette with a transparent entry, grey with alpha,
# interlaced, 16 bits), GIF (two frames, interlaced, transparent) and TIFF (LZW, tiled, with
# alpha).
convert small.png PNG24:"$out/pictures/rgb.png"
convert small.png -transparent red PNG8:"$out/pictures/palette.png"
convert small.png -colorspace Gray -alpha set -channel A -evaluate set 50% +channel \
    PNG:"$out/pictures/grey-alpha.png"
convert small.png -interlace PNG PNG24:"$out/pictures/interlaced.png"
convert small.png PNG48:"$out/pictures/deep.png"
convert small.png \( small.png -negate \) "$out/pictures/frames.gif"
convert small.png -interlace GIF -transparent red "$out/pictures/interlaced.gif"
convert small.png -compress LZW "$out/pictures/lzw.tif"
convert small.png -define tiff:tile-geometry=16x16 -compress Zip "$out/pictures/tiled.tif"
convert small.png -alpha set -channel A -evaluate set 50% +channel "$out/pictures/alpha.tif"

# Lists: a leading even byte reads the rest as a list file, an odd one writes it as entries
# (UTF-16, NUL between them).
printf '\0C:\\P\\a.bmp\r\nC:\\P\\b.JPG\r\nc.jpg\r\nC:\\P\\NUL.jpg\r\nC:\\P\\d.jpeg\r\n\r\nC:\\P\\hidden.bmp\rC:\\P\\folder.jpg\nC:\\P\\a.bmp' \
    > "$out/list_file/read"
printf '\0\x8e\xca\x90\x5e\\\x95\x5c.jpg\r\nC:\\P\\A.BMP' > "$out/list_file/read-cp932"
printf '\1C\0:\0\\\0a\0.\0b\0m\0p\0\0\0c\0.\0j\0p\0g\0\0\0\xcc\x8f\xfc\x5c' > "$out/list_file/write"
# The UTF-8 form: well-formed names, then overlong, surrogate and cut sequences.
printf '\0\xef\xbb\xbfC:\\P\\a.bmp\r\ncaf\xc3\xa9.jpg\r\n\xf0\x9f\x98\x80.png\r\n\xc0\xaf.bmp\r\n\xed\xa0\x80.bmp\r\n\xe3\x81' \
    > "$out/list_file/read-utf8"
# Entries that need it: é, Hangul, a surrogate pair, a lone surrogate.
printf '\1C\0:\0\\\0\xe9\0.\0j\0p\0g\0\0\0\x5c\xd5\0\0\x3d\xd8\x00\xde\0\0\x00\xd8' > "$out/list_file/write-utf8"

# Settings: the leading byte's remainder by 3 chooses a number (0: a byte a character, 1: two),
# or (2) a settings file, a NUL, then the key to write and the value.
for n in 0 7 -20 9999 10000 2.5 3.5 ' +12 ' '1.50001' '99999999999999999999' '1e3' '.5' '4.'; do
    printf '\0%s' "$n" > "$out/settings/number-$(printf %s "$n" | tr -c '0-9a-z' _)"
done
printf '\1 \x001\x00.\x005\x00' > "$out/settings/number-wide"
printf '\2[Main]\r\nStartUp=1\rMake=1\r\nAfter="notepad.exe"\r\n[StartUp]\r\nList=a.lst\r\nType=2\r\n[Icon]\r\nTime= 90 \r\nTimeS=0\r\n\0\3value' \
    > "$out/settings/profile"
printf '\2[main]\nfileno=12\n[List]\nFormXS=100000\n\0\0200' > "$out/settings/profile-lf"

# Compositions: the type, the position, the screen's width and height less one, the background
# colour, the picture's form (BMP, then JPEG 4:2:0, 4:4:4, progressive, grey) and quality less
# ten, its width and height less one, then its pixels. Every type on a screen smaller and
# larger than the picture, in every form.
pixels=$(for i in $(seq 0 299); do printf '\\x%02x' $(((i * 97 + 13) % 256)); done)
for type in 0 1 2 3 4 5 6 7 8 9; do
    for form in 0 1 2 3 4; do
        point=$(((type + form) % 9))
        printf "\\x$(printf %02x $type)\\x$(printf %02x $point)\\x1f\\x17\\x3a\\x6e\\xa5\\x$(printf %02x $form)\\x46\\x0b\\x07$pixels" \
            >"$out/compose/type$type-form$form-small"
        printf "\\x$(printf %02x $type)\\x$(printf %02x $point)\\x09\\x05\\x00\\x00\\x00\\x$(printf %02x $form)\\x46\\x11\\x0d$pixels" \
            >"$out/compose/type$type-form$form-large"
    done
done

# Device names through the device_names target's alphabet: "NUL:x.", "COM1.", "C:\\con .",
# "CONIN$".
printf '\2\6\10\40\22\37' > "$out/device_names/nul-colon"
printf '\0\1\11\31\37' > "$out/device_names/com1"
printf '\0\40\42\14\15\2\41\37' > "$out/device_names/drive-blank"
printf '\0\1\2\13\2\27' > "$out/device_names/conin"
