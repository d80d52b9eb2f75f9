#include "platform/OwnDecoders.h"

#include "platform/BmpFile.h"
#include "platform/JpegDecoder.h"
#include "platform/JpegFile.h"

#include <utility>

namespace varonel {

bool HasOwnDecoder(std::string_view bytes) {
    return jpeg::LooksLikeJpeg(bytes) || bmp::Measure(bytes).has_value();
}

std::optional<Picture> OpenWithOwnDecoder(std::unique_ptr<PictureFile> file) {
    if (jpeg::LooksLikeJpeg(file->Bytes()))
        return libjpeg::Open(std::move(file));
    return bmp::Open(std::move(file));
}

} // namespace varonel
