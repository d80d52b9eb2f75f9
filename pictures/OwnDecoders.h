#pragma once
// The decoders the program carries itself, the same in both builds: libjpeg-turbo for JPEG, the
// program's own BMP reader for every BMP form (BmpFile.h), and libpng, giflib and libtiff for
// PNG, GIF and TIFF (OtherFormats.h). Each is chosen by the file's content, whatever its name
// says.

#include "pictures/Picture.h"
#include "pictures/PictureDecoder.h"

#include <memory>
#include <optional>
#include <string_view>

namespace varonel {

// Opens a picture file the way every platform does. What its headers claim is checked first
// (picture::MayDecode), so that no decoder is handed bytes claiming more than they hold; then
// it goes to one of these decoders; any other format gives nothing.
// A file whose headers pass but whose pixels may not be decoded keeps its size and refuses its
// pixels (Picture::RefusePixels).
std::optional<Picture> OpenPictureFile(std::unique_ptr<PictureFile> file);

} // namespace varonel
