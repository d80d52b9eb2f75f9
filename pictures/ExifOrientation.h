#pragma once
// How a JPEG photo is to be turned to stand upright, read from the orientation tag of its Exif
// block. The block sits among the segments before the frame header, so reading it costs no
// decoding and only the first segments of the file are needed.

#include "pictures/Orientation.h"

#include <string_view>

namespace varonel::jpeg {

// The orientation tag of the file's first Exif block, from the bytes of the file or of its
// beginning (up to the frame header is enough). A pure function of the bytes, reading none
// beyond them whatever they hold: AsStored when they are no JPEG, have no Exif block before the
// frame header, or when the block or its tag is missing, cut off, damaged or out of range.
Orientation ReadOrientation(std::string_view bytes);

} // namespace varonel::jpeg
