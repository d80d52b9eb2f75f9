#pragma once
// JPEG decoding with libjpeg-turbo, the same on both platforms: natively the system's library,
// in Varonel.exe a static build of the same version, so the tests check the pixels users get.

#include "platform/Image.h"
#include "platform/Pictures.h"

#include <optional>
#include <string_view>

namespace varonel::libjpeg {

// Decodes a whole JPEG stream straight into the rows of the picture. Nothing for a stream that
// is cut off (see jpeg::IsWhole), damaged beyond what the decoder can step over, or too large.
std::optional<Image> Decode(std::string_view bytes);

// The size from the frame header, without decoding; nothing when the headers cannot be read or
// the picture is too large.
std::optional<PictureSize> Measure(std::string_view bytes);

// Only `region`, pixel for pixel the same as that part of Decode's picture: rows above and below
// it are skipped and columns beside it are not transformed, so only the region is ever held.
// Nothing whenever Decode would give nothing, and for a region not wholly inside the picture.
std::optional<Image> DecodeRegion(std::string_view bytes, PictureRect region);

} // namespace varonel::libjpeg
