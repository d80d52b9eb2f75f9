#include "pictures/OwnDecoders.h"

#include "pictures/BmpFile.h"
#include "pictures/JpegDecoder.h"
#include "pictures/JpegFile.h"
#include "pictures/OtherFormats.h"
#include "pictures/PictureCheck.h"

#include <utility>

namespace varonel {

std::optional<Picture> OpenPictureFile(std::unique_ptr<PictureFile> file) {
    const std::string_view bytes = file->Bytes();
    // Judged now for the pixels too: the JPEG decoder lets go of the whole bytes once it has
    // opened the file.
    const picture::Verdict verdict = picture::Judge(bytes, file->Size());
    if (!verdict.Size)
        return std::nullopt;
    std::optional<Picture> opened;
    if (jpeg::LooksLikeJpeg(bytes))
        opened = libjpeg::Open(std::move(file));
    else if (bytes.starts_with("BM"))
        opened = bmp::Open(std::move(file));
    else
        opened = formats::OpenOther(std::move(file));
    if (opened && !verdict.Pixels)
        opened->RefusePixels();
    return opened;
}

} // namespace varonel
