#pragma once
// The marker structure of a JPEG stream, checked before any decoder sees it: decoders differ in
// what they make of a file that stops early (some fill the rest with grey and report success),
// and a file that was cut off must give no picture on every platform.

#include "platform/Image.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace varonel::jpeg {

// Real pictures have one scan, or about a dozen when progressive; a stream with thousands of
// tiny scans makes a decoder redo the whole picture for each, which is how such files hang one.
inline constexpr std::size_t MaxScans = 1000;

// True when the bytes begin with the start-of-image marker followed by another marker.
bool LooksLikeJpeg(std::string_view bytes);

// True when the segments and entropy-coded data run from the start-of-image marker to an
// end-of-image marker without the bytes running out first, in at most MaxScans scans.
// Whatever follows the end-of-image marker is ignored, as decoders ignore it.
bool IsWhole(std::string_view bytes);

// The picture's size from its first frame header, read without decoding; nothing when the
// headers end or break off before one, or it gives no width or no height.
std::optional<PictureSize> FrameSize(std::string_view bytes);

} // namespace varonel::jpeg
