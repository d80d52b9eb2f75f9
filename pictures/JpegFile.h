#pragma once
// The marker structure of a JPEG stream, checked before any decoder sees it: decoders differ in
// what they make of a file that stops early (some fill the rest with grey and report success),
// and a file that was cut off must give no picture on every platform.

#include "pictures/Image.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace varonel::jpeg {

// Real pictures have one scan, or about a dozen when progressive; a stream with thousands of
// tiny scans makes a decoder redo the whole picture for each, which is how such files hang one.
inline constexpr std::size_t MaxScans = 1000;

// The most memory a decoder may set aside for a picture it has to hold whole before the first
// row comes out: the coefficients of a progressive or multi-scan file, 128 bytes for each 8 x 8
// block of each component, whatever part of the picture is asked for. That is a colour picture
// of about 350 megapixels with its colour at half resolution, or 175 at full: beyond any such
// file in practice, while a frame that merely claims a huge size finds the bound long before
// the picture limit, which alone would let the coefficients take over four gigabytes.
inline constexpr std::uint64_t MaxHeldBytes = std::uint64_t{1} << 30;

// True when the bytes begin with the start-of-image marker followed by another marker.
bool LooksLikeJpeg(std::string_view bytes);

// True when the segments and entropy-coded data run from the start-of-image marker to an
// end-of-image marker without the bytes running out first, in at most MaxScans scans.
// Whatever follows the end-of-image marker is ignored, as decoders ignore it.
bool IsWhole(std::string_view bytes);

// What the walk finds in the frame headers and scans, besides the structure.
struct Frames {
    bool Whole = false;    // as IsWhole
    bool HasFrame = false; // at least one frame header (SOF0 to SOF15) was read
    // Every frame header was long enough to give its size, and that size is one the program
    // loads at all (Image::CanHold).
    bool SizesFit = true;
    // No scan holds less entropy-coded data than its blocks need at the least: with Huffman
    // coding each 8 x 8 block of each component the scan covers costs a bit or more, where the
    // coding leaves no way round it (sequential and lossless scans, and the DC scans of a
    // progressive frame; not the AC scans, whose runs of empty blocks cost a few bits for
    // thousands, nor arithmetic coding, which spends far less than a bit on a likely symbol).
    // A scan cut off by the end of the bytes is measured up to there.
    bool ScansFilled = true;
    // Nothing in the stream that every decoder refuses once it gets there: a second frame
    // header or start-of-image marker, another scan after one that held the whole frame, or a
    // marker no decoder knows (hierarchical frames, JPGn, reserved codes). A decoder asked for
    // the top rows alone may never get there, so the whole picture and its parts would differ.
    bool Supported = true;
};

// Reads every frame header and scan header on the way through the stream, without decoding.
Frames Walk(std::string_view bytes);

// One segment of a stream's headers: its marker and the bytes after its length field.
struct Segment {
    std::uint8_t Marker = 0;
    std::string_view Payload;
};

// The next segment with a length from `at` on (2, just past the start-of-image marker, for the
// first), moving `at` past it; nothing at the first scan, at the end of the image, or where the
// headers end or break off. Stray bytes, fill bytes and markers without a length are passed
// over, as decoders pass over them. Frame headers (SOF0 to SOF15) are segments like the others.
std::optional<Segment> NextHeaderSegment(std::string_view bytes, std::size_t& at);

// SOF0 to SOF15, but for the table markers and JPG that share their range.
bool IsFrameHeader(std::uint8_t marker);

// The picture's size from its first frame header, read without decoding; nothing when the
// headers end or break off before one, or it gives no width or no height.
std::optional<PictureSize> FrameSize(std::string_view bytes);

} // namespace varonel::jpeg
