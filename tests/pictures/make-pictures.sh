#!/usr/bin/env bash
# Makes the test pictures with ImageMagick into the folder given as the only argument, so that
# the decoders are tried on files a real encoder wrote. Runs before the picture tests (a ctest
# fixture); the tests find the folder through VARONEL_TEST_PICTURES and read what
# TestPictures.h describes. Damaged forms are made from these by the tests themselves. Besides
# ImageMagick it uses djpeg and jpegtran (libjpeg-turbo-progs).
set -euo pipefail
out=${1:?usage: make-pictures.sh FOLDER}
mkdir -p "$out"
cd "$out"

# Six 16 x 16 blocks, three a row; the colours are those of BlockColours in TestPictures.h.
blocks=(-size 48x32 xc:white
    -fill 'rgb(220,40,40)' -draw 'rectangle 0,0 15,15'
    -fill 'rgb(40,200,60)' -draw 'rectangle 16,0 31,15'
    -fill 'rgb(30,60,210)' -draw 'rectangle 32,0 47,15'
    -fill 'rgb(230,220,50)' -draw 'rectangle 0,16 15,31'
    -fill 'rgb(240,240,240)' -draw 'rectangle 16,16 31,31'
    -fill 'rgb(20,20,20)' -draw 'rectangle 32,16 47,31')
convert "${blocks[@]}" blocks.png

convert blocks.png -quality 90 -sampling-factor 2x2 baseline.jpg
convert blocks.png -quality 90 -interlace JPEG progressive.jpg
convert blocks.png -quality 90 -colorspace Gray grey.jpg
convert blocks.png -quality 90 -colorspace CMYK cmyk.jpg # YCCK with Adobe's marker: inverted
convert -size 13x7 'xc:rgb(200,100,50)' -quality 95 odd.jpg # 39 bytes a row: padding

# A taller picture, so that decoders working in bands of rows cross several bands: eleven
# bands of 100 rows, the colours of BandColours.
bands=()
for c in '220,40,40' '40,200,60' '30,60,210' '230,220,50' '240,240,240' '20,20,20' \
    '200,60,200' '60,200,200' '128,128,128' '250,150,30' '90,40,10'; do
    bands+=(-size 512x100 "xc:rgb($c)")
done
convert "${bands[@]}" -append +repage bands.png
convert bands.png -quality 90 bands.jpg
convert bands.png -quality 90 -colorspace CMYK bands-cmyk.jpg
convert bands.png -compress None BMP3:bands.bmp # 4-bit palette

# BMP forms. Palette depth follows the number of colours: two colours give 1 bit, the six
# blocks 4 bits, and the blocks with a ramp of 16 greys along the white block's bottom row
# (more than 16 colours; the block centres stay as they are) 8 bits.
convert -size 48x32 'xc:rgb(220,40,40)' -fill 'rgb(30,60,210)' \
    -draw 'rectangle 16,0 31,15' -draw 'rectangle 0,16 15,31' -draw 'rectangle 32,16 47,31' \
    -type Palette BMP3:bmp1.bmp
convert blocks.png -compress None BMP3:bmp4.bmp
ramp=()
for i in $(seq 0 15); do
    ramp+=(-fill "rgb($((100 + 10 * i)),$((100 + 10 * i)),$((100 + 10 * i)))" -draw "point $((16 + i)),31")
done
convert blocks.png "${ramp[@]}" ramp.png
convert ramp.png -type Palette -compress None BMP3:bmp8.bmp
convert ramp.png -type Palette -compress RLE BMP3:bmp8-rle.bmp
convert blocks.png -type TrueColor -define bmp:subtype=RGB555 bmp16-555.bmp
convert blocks.png -type TrueColor -define bmp:subtype=RGB565 bmp16-565.bmp
convert blocks.png -type TrueColor BMP3:bmp24.bmp
convert blocks.png -type TrueColor BMP2:bmp24-os2.bmp # 12-byte OS/2 header
# 32 bits with an alpha mask; the first block half transparent, which must not change its colour.
convert blocks.png -alpha set -region 16x16+0+0 -channel A -evaluate set 50% +channel +region \
    -type TrueColorAlpha bmp32.bmp

# Noise, where every pixel differs from its neighbours, at odd sizes that end inside a block:
# a part decoded alone must match the same part of the whole picture at every edge, and with
# colour kept at half resolution each pixel's colour is smoothed from its neighbours'.
noise=(-size 75x53 xc: -channel RGB -fx 'rand()' +channel -quality 85)
convert -seed 5 "${noise[@]}" -sampling-factor 2x2 noise420.jpg
convert -seed 6 "${noise[@]}" -sampling-factor 2x1 noise422.jpg
convert -seed 7 "${noise[@]}" -sampling-factor 2x2 -interlace JPEG noise420-progressive.jpg
convert -seed 8 "${noise[@]}" -colorspace CMYK noise-cmyk.jpg
# The progressive one as a file that ends after its first two scans (the colour's first
# approximation and part of the detail of its brightness), with its end marker: whole, it is a
# blurred picture, and the coefficients it lacks are what a decoder may estimate from
# neighbouring blocks.
third_scan=$(LC_ALL=C grep -obUaP '\xFF\xDA' noise420-progressive.jpg | sed -n 3p | cut -d: -f1)
{ head -c "$third_scan" noise420-progressive.jpg; printf '\xFF\xD9'; } >noise420-two-scans.jpg

# Flat colour at odd sizes: the least data a JPEG can hold. Each DC scan of the progressive ones
# spends exactly one bit on each block it codes, the blocks that pad the edges included.
convert -size 1001x999 'xc:rgb(90,120,150)' -quality 75 -sampling-factor 2x2 -interlace JPEG \
    flat420-progressive.jpg
convert -size 999x1001 'xc:rgb(90,120,150)' -quality 75 -sampling-factor 2x1 -interlace JPEG \
    flat422-progressive.jpg
convert -size 1001x999 'xc:rgb(128,128,128)' -colorspace Gray -quality 75 -interlace JPEG \
    flat-grey-progressive.jpg
convert -size 1001x999 'xc:rgb(90,120,150)' -quality 75 -sampling-factor 2x2 flat420.jpg

# Another format under a JPEG name: the system's codecs go by content.
convert blocks.png png:png-named.jpg

# The blocks as a camera stores them when held otherwise, for each orientation N from 2 to 8:
# turned-N.jpg shows the blocks upright once turned as N says (the tests add the tag). Turning
# 90 degrees clockwise (6) is undone by -rotate 270, anticlockwise (8) by -rotate 90, and every
# other one undoes itself. Each entry is an option and its argument, two words unquoted.
undo=([2]=-flop [3]='-rotate 180' [4]=-flip [5]=-transpose [6]='-rotate 270' [7]=-transverse
    [8]='-rotate 90')
for n in 2 3 4 5 6 7 8; do
    convert blocks.png ${undo[$n]} -quality 90 -sampling-factor 2x2 "turned-$n.jpg"
done

# More JPEG forms, each beside what djpeg (libjpeg-turbo's own decoder program) makes of it,
# FILE.pnm: both builds must decode every form to exactly those pixels. Colour sampling 4:4:4,
# 4:4:0 and 4:1:1 besides the 4:2:0 and 4:2:2 above; greyscale; sizes down to a single pixel;
# restart markers; arithmetic coding, which only jpegtran writes.
convert -seed 9 "${noise[@]}" -sampling-factor 1x1 noise444.jpg
convert -seed 10 "${noise[@]}" -sampling-factor 1x2 noise440.jpg
convert -seed 11 "${noise[@]}" -sampling-factor 4x1 noise411.jpg
convert -seed 12 -size 75x53 xc: -fx 'rand()' -colorspace Gray -quality 85 noise-grey.jpg
convert -seed 13 -size 1x1 xc: -fx 'rand()' -quality 85 -sampling-factor 2x2 pixel.jpg
convert -seed 14 -size 3x41 xc: -channel RGB -fx 'rand()' +channel -quality 85 \
    -sampling-factor 2x2 thin.jpg
jpegtran -restart 1 noise420.jpg >noise420-restart-rows.jpg  # after every row of blocks
jpegtran -restart 3B noise422.jpg >noise422-restart-blocks.jpg # every third block, mid-row
jpegtran -arithmetic noise420.jpg >noise420-arithmetic.jpg
jpegtran -arithmetic -progressive noise-cmyk.jpg >noise-cmyk-arithmetic-progressive.jpg
# The CMYK picture with its Adobe marker saying that the channels are stored as they are, not
# as YCCK (the marker's last byte is its colour transform).
cp noise-cmyk.jpg noise-cmyk-untransformed.jpg
adobe=$(LC_ALL=C grep -obUaP '\xFF\xEE' noise-cmyk.jpg | head -n1 | cut -d: -f1)
printf '\0' | dd of=noise-cmyk-untransformed.jpg bs=1 seek=$((adobe + 15)) conv=notrunc status=none
for f in baseline.jpg progressive.jpg noise420.jpg noise422.jpg noise420-progressive.jpg \
    noise-cmyk.jpg noise444.jpg noise440.jpg noise411.jpg noise-grey.jpg pixel.jpg thin.jpg \
    noise420-restart-rows.jpg noise422-restart-blocks.jpg noise420-arithmetic.jpg \
    noise-cmyk-arithmetic-progressive.jpg noise-cmyk-untransformed.jpg; do
    djpeg -pnm -outfile "$f.pnm" "$f"
done

# The other formats a user has. PNG in each colour type: true colour, palette, grey, 16 bits a
# channel, interlaced; GIF with a second frame that is no part of the picture, and interlaced;
# TIFF uncompressed and LZW-compressed; the bands in each, so that a decoder crosses many rows
# of blocks, strips or compressed chunks.
convert blocks.png PNG24:png24.png
convert blocks.png PNG8:png8.png
convert blocks.png -colorspace Gray png-grey.png
convert blocks.png PNG48:png48.png
convert blocks.png -interlace PNG PNG24:png-interlaced.png
# PNG's packed and wide samples, each beside the same pixels in 8-bit samples: noise of black
# and white in grey of 1, 2 and 4 bits (and 1 bit interlaced), twelve colours in a palette of
# 4 bits, and noise with alpha at 16 bits a channel, made 8 bits by ImageMagick. 37 pixels
# wide, so that rows end inside a byte.
grey=(-seed 3 -size 37x23 xc: +noise Random -colorspace Gray -threshold 50% -define png:color-type=0)
for d in 1 2 4 8; do convert "${grey[@]}" -define "png:bit-depth=$d" "noise-grey$d.png"; done
convert "${grey[@]}" -define png:bit-depth=1 -interlace PNG noise-grey1-interlaced.png
palette=(-seed 4 -size 37x23 xc: +noise Random -colors 12 +dither -define png:color-type=3)
for d in 4 8; do convert "${palette[@]}" -define "png:bit-depth=$d" "noise-palette$d.png"; done
convert -seed 5 -size 37x23 xc: +noise Random -alpha set -channel A -fx 'rand()' +channel \
    -depth 16 PNG64:noise-rgba16.png
convert noise-rgba16.png PNG32:noise-rgba8.png # each sample rounded to the nearest of 255 steps
convert blocks.png \( -size 48x32 'xc:rgb(90,40,10)' \) gif-frames.gif
convert blocks.png -interlace GIF gif-interlaced.gif
convert blocks.png -compress None tiff.tif
convert blocks.png -compress LZW tiff-lzw.tiff
convert bands.png PNG24:bands.png
convert bands.png bands.gif
convert bands.png -compress None bands.tif
convert bands.png -compress Zip -define tiff:rows-per-strip=100 bands-zip.tif # 11 strips
# Transparency. The first block half transparent and the second clear, in a PNG with an alpha
# channel and in a TIFF with a separate (unassociated) alpha sample; the third block clear
# through the palette's transparent entry, in a PNG and in a GIF.
convert blocks.png -alpha set -region 16x16+0+0 -channel A -evaluate set 50% +channel +region \
    -region 16x16+16+0 -channel A -evaluate set 0 +channel +region PNG32:png-alpha.png
convert png-alpha.png PNG64:png64-alpha.png # 16 bits a channel
convert png-alpha.png -compress None tiff-alpha.tif
convert blocks.png -transparent 'rgb(30,60,210)' PNG8:png8-transparent.png
convert blocks.png -transparent 'rgb(30,60,210)' PNG24:png24-transparent.png # a tRNS colour
convert blocks.png -transparent 'rgb(30,60,210)' gif-transparent.gif

# The same decoder reduces while it decodes, for previews: each of these also at a half, a
# quarter and an eighth of its size, as djpeg scales it (FILE-1-N.pnm).
for f in noise420.jpg noise422.jpg noise420-progressive.jpg noise-grey.jpg noise-cmyk.jpg \
    thin.jpg; do
    for n in 2 4 8; do
        djpeg -scale "1/$n" -pnm -outfile "$f-1-$n.pnm" "$f"
    done
done

# Pictures too large to decode whole at little cost, which a preview reduces by keeping every
# k-th pixel: red counts the columns and green the rows, so that every pixel of a 256 x 256
# block differs. A PNG in colour and in grey; TIFFs in strips of one row, of three rows, and in
# tiles.
convert -size 1x256 gradient:white-black -rotate 90 columns.png
convert -size 1x256 gradient:black-white rows.png
convert \( -size 4200x2800 tile:columns.png \) \( -size 4200x2800 tile:rows.png \) \
    \( -size 4200x2800 xc:gray50 \) -colorspace sRGB -combine -depth 8 PNG24:huge.png
convert huge.png -colorspace Gray -depth 8 huge-grey.png
convert huge.png -compress Zip -define tiff:rows-per-strip=1 huge-strips1.tif
convert huge.png -compress Zip -define tiff:rows-per-strip=3 huge-strips3.tif
convert huge.png -compress Zip -define tiff:tile-geometry=256x256 huge-tiles.tif

# A larger photo-like picture, written to the bitmap file in several bands of rows.
convert -seed 15 -size 1500x1000 xc:gray50 +noise Random -blur 0x1 -quality 90 \
    -sampling-factor 2x2 large.jpg

# A whole list's worth of pictures in one folder, for a drop of them all: p0000.bmp to
# p4999.bmp, copies of one small picture, and after every tenth a name that is no picture.
rm -rf drop
mkdir drop
convert -size 4x3 'xc:rgb(10,20,30)' BMP3:drop/p0000.bmp
dropped=()
for i in $(seq -f %04g 1 4999); do
    dropped+=("drop/p$i.bmp")
    [ $((10#$i % 10)) = 0 ] && dropped+=("drop/note$i.txt")
done
tee "${dropped[@]}" <drop/p0000.bmp >/dev/null

rm -f blocks.png ramp.png
