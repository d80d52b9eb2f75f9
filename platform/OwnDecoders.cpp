#include "platform/OwnDecoders.h"

#include "platform/BmpFile.h"
#include "platform/JpegDecoder.h"
#include "platform/JpegFile.h"
#include "platform/PictureCheck.h"

#include <utility>

namespace varonel {

std::optional<Picture> OpenPictureFile(std::unique_ptr<PictureFile> file,
                                       const OtherDecoder& other) {
    const std::string_view bytes = file->Bytes();
    if (!picture::MayDecode(bytes, picture::Use::Size))
        return std::nullopt;
    // Judged now: the JPEG decoder lets go of the whole bytes once it has opened the file.
    const bool pixels = picture::MayDecode(bytes, picture::Use::Pixels);
    std::optional<Picture> opened;
    if (jpeg::LooksLikeJpeg(bytes))
        opened = libjpeg::Open(std::move(file));
    else if (bmp::Measure(bytes))
        opened = bmp::Open(std::move(file));
    else if (other)
        opened = other(std::move(file));
    if (opened && !pixels)
        opened->RefusePixels();
    return opened;
}

} // namespace varonel
