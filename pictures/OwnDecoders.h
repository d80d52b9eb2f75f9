#pragma once
// The decoders the program carries itself, the same in both builds: libjpeg-turbo for JPEG and
// the BMP reader for uncompressed 24- and 32-bit BMP files (those bmp::Measure accepts). Each
// is chosen by the file's content, whatever its name says.

#include "pictures/Picture.h"
#include "pictures/PictureDecoder.h"

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace varonel {

// Decodes a file that a platform's own codecs take instead (on Windows, the system's).
using OtherDecoder = std::function<std::optional<Picture>(std::unique_ptr<PictureFile> file)>;

// Opens a picture file the way every platform does. What its headers claim is checked first
// (picture::MayDecode), so that no decoder is handed bytes claiming more than they hold; then
// it goes to one of these decoders, or to `other` for any other format (none given: nothing).
// A file whose headers pass but whose pixels may not be decoded keeps its size and refuses its
// pixels (Picture::RefusePixels).
std::optional<Picture> OpenPictureFile(std::unique_ptr<PictureFile> file,
                                       const OtherDecoder& other = {});

} // namespace varonel
