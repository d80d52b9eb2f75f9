#pragma once
// Loading pictures and writing the composed bitmap.

#include "platform/Image.h"

#include <optional>
#include <string>

namespace varonel {

class Pictures {
public:
    virtual ~Pictures() = default;

    // Decodes a BMP or JPEG file, chosen by content whatever its name says; on Windows, any other
    // format the system's codecs know loads as well. Pixels come as the file stores them: an Exif
    // orientation is not applied, and alpha is dropped, not blended.
    // CMYK is converted without a colour profile. Nothing when the file is missing, unreadable,
    // damaged, cut off (a JPEG without its end marker counts as cut off), too large for a
    // wallpaper, or no picture at all.
    virtual std::optional<Image> Load(const std::wstring& path) = 0;

    // Writes `image` as an uncompressed 24-bit BMP. The file is written beside its place and
    // moved there only once complete: on failure the previous file stays byte for byte.
    virtual bool SaveBmp(const std::wstring& path, const Image& image) = 0;
};

} // namespace varonel
