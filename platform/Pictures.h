#pragma once
// Loading pictures and writing the composed bitmap.

#include "platform/Image.h"

#include <cstdint>
#include <optional>
#include <string>

namespace varonel {

struct PictureSize {
    int Width = 0;
    int Height = 0;
};

// A rectangle of a picture's pixels, (X, Y) its top-left corner.
struct PictureRect {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
};

// True when `region` is not empty and lies wholly inside a picture of `size`.
inline bool Inside(PictureRect region, PictureSize size) {
    return region.X >= 0 && region.Y >= 0 && region.Width > 0 && region.Height > 0 &&
           std::int64_t{region.X} + region.Width <= size.Width &&
           std::int64_t{region.Y} + region.Height <= size.Height;
}

class Pictures {
public:
    virtual ~Pictures() = default;

    // Decodes a BMP or JPEG file, chosen by content whatever its name says; on Windows, any other
    // format the system's codecs know loads as well. Pixels come as the file stores them: an Exif
    // orientation is not applied, and alpha is dropped, not blended.
    // CMYK is converted without a colour profile. Nothing when the file is missing, unreadable,
    // damaged, cut off (a JPEG without its end marker counts as cut off, and so does one whose
    // scans hold less data than its frame needs), too large for a wallpaper, or no picture at
    // all. What the headers tell is checked before any decoder is handed the file
    // (picture::MayDecode), so a few bytes claiming a huge picture cost next to nothing.
    virtual std::optional<Image> Load(const std::wstring& path) = 0;

    // The size Load would give, read from the file's headers without decoding its pixels.
    // Nothing for a missing, foreign or too large file, or one whose headers claim more than its
    // data holds; a file damaged further on may still have a size here, and then gives nothing
    // in LoadRegion.
    virtual std::optional<PictureSize> Measure(const std::wstring& path) = 0;

    // The pixels of `region` of the picture, as the same part of Load's picture, without the
    // rest ever being held: the image is region-sized. Nothing whenever Load would give nothing,
    // and when `region` is empty or does not lie wholly inside the picture.
    virtual std::optional<Image> LoadRegion(const std::wstring& path, PictureRect region) = 0;

    // Writes `image` as an uncompressed 24-bit BMP. The file is written beside its place and
    // moved there only once complete: on failure the previous file stays byte for byte.
    virtual bool SaveBmp(const std::wstring& path, const Image& image) = 0;
};

} // namespace varonel
