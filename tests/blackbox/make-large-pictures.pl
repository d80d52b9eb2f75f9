#!/usr/bin/perl
# Writes the large pictures of tests/blackbox/large_pictures.sh into the folder given: files of a
# few bytes to a few megabytes whose pictures are huge. The compressed data of many equal rows
# is made once and repeated (after a full flush a deflate block needs nothing before it), so
# that making a picture of gigabytes takes a moment.
use strict;
use warnings;
use Compress::Zlib;

my $out = shift or die "usage: make-large-pictures.pl FOLDER\n";

sub put {
    my ($name, $bytes) = @_;
    open(my $f, '>:raw', "$out/$name") or die "$name: $!";
    print $f $bytes;
    close($f);
}

# An RLE8 BMP claiming WIDTH x HEIGHT: two palette entries and a body of 10 bytes, four runs of
# 255 pixels and the end marker.
sub rle8 {
    my ($name, $width, $height) = @_;
    my $body = ("\xFF\x01" x 4) . "\x00\x01";
    my $palette = "\x00\x00\x00\x00\x30\x60\x90\x00";
    my $offset = 14 + 40 + length($palette);
    my $info = pack('VVVvvVVVVVV', 40, $width, $height, 1, 8, 1, length($body), 2835, 2835, 2, 0);
    put($name, 'BM' . pack('VvvV', $offset + length($body), 0, 0, $offset) . $info . $palette . $body);
}

sub chunk {
    my ($type, $data) = @_;
    return pack('N', length($data)) . $type . $data . pack('N', crc32($type . $data));
}

# A PNG of WIDTH x HEIGHT whose every row is ROW (its filter byte first), of DEPTH bits and
# colour type COLOUR.
sub png {
    my ($name, $width, $height, $depth, $colour, $row) = @_;
    my $rows = 100;
    my ($d) = deflateInit(-Level => 9);
    my ($head) = $d->deflate($row x $rows);
    my ($flushed) = $d->flush(Z_FULL_FLUSH);
    my $block = substr($head . $flushed, 2); # without its own header
    my $adler = adler32('');
    my $data = "\x78\xDA"; # the zlib header
    for (my $y = 0; $y < $height; $y += $rows) {
        my $n = $height - $y < $rows ? $height - $y : $rows;
        if ($n == $rows) {
            $data .= $block;
        } else {
            my ($e) = deflateInit(-Level => 9);
            my ($part) = $e->deflate($row x $n);
            my ($rest) = $e->flush(Z_FULL_FLUSH);
            $data .= substr($part . $rest, 2); # without its own header
        }
        $adler = adler32($row x $n, $adler);
    }
    $data .= "\x03\x00" . pack('N', $adler); # an empty final block, then the checksum
    put($name, "\x89PNG\r\n\x1A\n" . chunk('IHDR', pack('NNCCCCC', $width, $height, $depth, $colour, 0, 0, 0))
        . join('', map { chunk('IDAT', substr($data, $_ * 65536, 65536)) } 0 .. int((length($data) - 1) / 65536))
        . chunk('IEND', ''));
}

# A GIF of FRAMES copies of the one frame of the GIF file given.
sub gif_frames {
    my ($name, $from, $frames) = @_;
    open(my $f, '<:raw', $from) or die "$from: $!";
    local $/;
    my $bytes = <$f>;
    close($f);
    my $flags = ord(substr($bytes, 10, 1));
    my $start = 13 + (($flags & 0x80) ? 3 * (2 << ($flags & 7)) : 0);
    my $frame = substr($bytes, $start, length($bytes) - $start - 1); # without the trailer
    put($name, substr($bytes, 0, $start) . ($frame x $frames) . ';');
}

# A greyscale TIFF of WIDTH x HEIGHT in one-row strips, deflate-compressed, every strip the same
# bytes.
sub tiff_strips {
    my ($name, $width, $height) = @_;
    my $strip = compress("\x00" x $width, 9);
    my $offsets = 8;
    my $counts = $offsets + 4 * $height;
    my $data = $counts + 4 * $height;
    my $ifd = $data + length($strip);
    my @entries = ([256, 4, 1, $width], [257, 4, 1, $height], [258, 3, 1, 8], [259, 3, 1, 8],
                   [262, 3, 1, 1], [273, 4, $height, $offsets], [277, 3, 1, 1],
                   [278, 4, 1, 1], [279, 4, $height, $counts]);
    my $directory = pack('v', scalar @entries);
    for my $e (@entries) {
        my ($tag, $type, $count, $value) = @$e;
        $directory .= pack('vvV', $tag, $type, $count) . ($type == 3 && $count == 1 ? pack('vv', $value, 0) : pack('V', $value));
    }
    $directory .= pack('V', 0);
    put($name, "II*\x00" . pack('V', $ifd) . (pack('V', $data) x $height)
        . (pack('V', length($strip)) x $height) . $strip . $directory);
}

rle8('rle8-24000.bmp', 24000, 24000);
rle8('rle8-12000.bmp', 12000, 12000);
png('rgba-24000.png', 24000, 24000, 8, 6, "\x00" x (1 + 4 * 24000));
png('grey-25000.png', 25000, 25000, 8, 0, "\x00" x (1 + 25000));
png('bits-25000.png', 25000, 25000, 1, 0, "\x00" x (1 + 3125));
gif_frames('frames-2000.gif', "$out/frame.gif", 2000) if -f "$out/frame.gif";
tiff_strips('strips-20000.tif', 20000, 20000);
