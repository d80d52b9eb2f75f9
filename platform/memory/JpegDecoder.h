#pragma once
// JPEG decoding with libjpeg-turbo, for the in-memory platform and the benchmark.

#include "platform/Image.h"

#include <optional>
#include <string_view>

namespace varonel::libjpeg {

// Decodes a whole JPEG stream straight into the rows of the picture. Nothing for a stream that
// is cut off (see jpeg::IsWhole), damaged beyond what the decoder can step over, or too large.
std::optional<Image> Decode(std::string_view bytes);

} // namespace varonel::libjpeg
