#pragma once
// The decoders the program carries itself, the same in both builds: libjpeg-turbo for JPEG and
// the BMP reader for uncompressed 24- and 32-bit BMP files. Each is chosen by the file's
// content, whatever its name says.

#include "platform/Picture.h"
#include "platform/PictureDecoder.h"

#include <memory>
#include <optional>
#include <string_view>

namespace varonel {

// True for bytes one of these decoders takes: anything that starts as a JPEG, and a BMP whose
// headers bmp::Measure accepts.
bool HasOwnDecoder(std::string_view bytes);

// Opens the file with its decoder; nothing where HasOwnDecoder is false or opening fails.
std::optional<Picture> OpenWithOwnDecoder(std::unique_ptr<PictureFile> file);

} // namespace varonel
