/*
 * Picks a picture decoder by testing the leading formats in turn and decodes in two steps,
 * measuring first and then decoding the full area as one region.
 */
#include "platform/memory/OtherFormats.h"

namespace varonel::formats {

std::optional<Image> Decoder::Decode(std::string_view bytes) const {
    const auto size = Measure(bytes);
    if (!size)
        return std::nullopt;
    return DecodeRegion(bytes, {0, 0, size->Width, size->Height});
}

const Decoder* DecoderFor(std::string_view bytes) {
    // These are static constants, so the returned pointer stays valid after the call and the
    // caller must not delete it.
    static constexpr Decoder Png{png::Measure, png::DecodeRegion};
    static constexpr Decoder Gif{gif::Measure, gif::DecodeRegion};
    static constexpr Decoder Tiff{tiff::Measure, tiff::DecodeRegion};
    if (png::LooksLikePng(bytes))
        return &Png;
    if (gif::LooksLikeGif(bytes))
        return &Gif;
    if (tiff::LooksLikeTiff(bytes))
        return &Tiff;
    return nullptr;
}

std::optional<Image> AllocateRegion(PictureRect region, bool alpha) {
    auto image = Image::Allocate(static_cast<std::uint64_t>(region.Width),
                                 static_cast<std::uint64_t>(region.Height));
    // Alpha is added only when asked for; if either step fails, the result is empty.
    if (!image || (alpha && !image->AddAlpha()))
        return std::nullopt;
    image->ClearPadding();
    return image;
}

} // namespace varonel::formats
