#pragma once
// Loading pictures and writing the composed bitmap.

#include "pictures/BmpFile.h"
#include "pictures/Image.h"
#include "pictures/Picture.h"

#include <optional>
#include <string>

namespace varonel {

class Pictures {
public:
    virtual ~Pictures() = default;

    // Opens a BMP, JPEG, PNG, GIF (its first frame) or TIFF (its first page) file, chosen by
    // content whatever its name says, with the program's own decoders on both builds
    // (OpenPictureFile). The size comes from the file's headers and nothing is decoded until the
    // picture is read, through the one decoder opened here. A JPEG whose Exif block says the
    // camera was turned is the upright photo everywhere: its size, its parts and its pixels.
    // Transparency is drawn over the colour the picture is given (Picture::SetBackground), black
    // until then; a BMP's fourth byte is never alpha.
    // CMYK is converted without a colour profile. Nothing when the file is missing, unreadable, too
    // large for a wallpaper, no picture at all, or when its headers claim more than its data
    // holds (picture::MayDecode), so a few bytes claiming a huge picture cost next to nothing.
    // A file cut off (a JPEG without its end marker counts as cut off), or damaged further on,
    // may still open with its size, and then gives nothing when its pixels are read.
    virtual std::optional<Picture> Open(const std::wstring& path) = 0;

    // One question each, every one opening the file afresh: the whole upright picture, its
    // size, a part of it. Whoever needs more than one answer opens the picture once instead.
    std::optional<Image> Load(const std::wstring& path) {
        auto picture = Open(path);
        return picture ? picture->Read() : std::nullopt;
    }
    std::optional<PictureSize> Measure(const std::wstring& path) {
        const auto picture = Open(path);
        return picture ? std::optional(picture->Size()) : std::nullopt;
    }
    std::optional<Image> LoadRegion(const std::wstring& path, PictureRect region) {
        auto picture = Open(path);
        return picture ? picture->Read(region) : std::nullopt;
    }

    // Writes `image` as an uncompressed 24-bit BMP. The file is written beside its place and
    // moved there only once complete: on failure the previous file stays byte for byte.
    virtual bool SaveBmp(const std::wstring& path, const Image& image) = 0;

    // The same file for `region` of `picture`, written as the picture decodes it, band by band
    // (bmp::WriteDecoded): only a band is held, not the region. False, with the previous file
    // as it was, when the region is not inside the picture, decoding fails or the write fails.
    virtual bool SaveBmp(const std::wstring& path, Picture& picture, PictureRect region) = 0;

    // The same file of `size` put together piece by piece: the headers are written here, and
    // `rows` hands every byte of the rows, padding too, to the sink at its place in the file, in
    // any order (bmp::WritePlaced). For a file of several sources that is never held whole.
    // False, with the previous file as it was, when `rows` says so or the write fails.
    virtual bool SaveBmp(const std::wstring& path, PictureSize size,
                         const bmp::PlacedRows& rows) = 0;
};

} // namespace varonel
