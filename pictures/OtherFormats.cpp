/*
 * Hands the file over to the first decoder whose format test accepts its bytes.
 */
#include "pictures/OtherFormats.h"

namespace varonel::formats {

std::optional<Picture> OpenOther(std::unique_ptr<PictureFile> file) {
    // Only a view, so it is tested before `file` moves into a decoder.
    const std::string_view bytes = file->Bytes();
    if (png::LooksLikePng(bytes))
        return png::Open(std::move(file));
    if (gif::LooksLikeGif(bytes))
        return gif::Open(std::move(file));
    if (tiff::LooksLikeTiff(bytes))
        return tiff::Open(std::move(file));
    return std::nullopt;
}

} // namespace varonel::formats
