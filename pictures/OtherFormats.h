#pragma once
// The picture formats besides JPEG and BMP that the in-memory platform decodes, each with the
// library Debian maintains for it: PNG (libpng), GIF (giflib, the first frame) and TIFF (libtiff,
// the first page). Windows decodes the same formats with its own codecs.
//
// Pixels come as the file stores them, as with the other formats. The decoding functions give a
// picture that can hold transparency (an alpha channel, a transparent palette entry) with its
// alpha plane, the colours not premultiplied; the opened picture (OpenOther) draws it over its
// background colour.

#include "pictures/Image.h"
#include "pictures/Picture.h"
#include "pictures/PictureDecoder.h"

#include <memory>
#include <optional>
#include <string_view>

namespace varonel::formats {

// Opens a PNG, GIF or TIFF file for the platform's pictures (OpenPictureFile's other
// decoder); nothing for any other format, or when its headers cannot be read.
std::optional<Picture> OpenOther(std::unique_ptr<PictureFile> file);

// The decoding functions of one format. Each gives nothing for a file that is damaged, cut off
// or too large (Image::CanHold), and DecodeRegion also for a region not wholly inside the
// picture. A region is the same pixels as that part of the whole picture.
struct Decoder {
    std::optional<PictureSize> (*Measure)(std::string_view bytes);
    std::optional<Image> (*DecodeRegion)(std::string_view bytes, PictureRect region);

    std::optional<Image> Decode(std::string_view bytes) const;
};

// The decoder for the format the bytes begin with; null for any other (JPEG and BMP included).
const Decoder* DecoderFor(std::string_view bytes);

namespace png {
bool LooksLikePng(std::string_view bytes);
std::optional<PictureSize> Measure(std::string_view bytes);
std::optional<Image> DecodeRegion(std::string_view bytes, PictureRect region);
} // namespace png

namespace gif {
bool LooksLikeGif(std::string_view bytes);
// The first frame's own size: its image descriptor's, whatever the logical screen says.
std::optional<PictureSize> Measure(std::string_view bytes);
std::optional<Image> DecodeRegion(std::string_view bytes, PictureRect region);
} // namespace gif

namespace tiff {
bool LooksLikeTiff(std::string_view bytes);
std::optional<PictureSize> Measure(std::string_view bytes);
std::optional<Image> DecodeRegion(std::string_view bytes, PictureRect region);
} // namespace tiff

// For the decoders: an empty, region-sized picture with zeroed row padding and, when
// `alpha`, its alpha plane; nothing when memory runs out.
std::optional<Image> AllocateRegion(PictureRect region, bool alpha);

} // namespace varonel::formats
