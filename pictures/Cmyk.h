#pragma once
// CMYK pictures (print files saved as JPEG) shown on screen the plain way, without a colour
// profile: the light that the black ink leaves is reduced by each colour ink in turn. Decoders
// hand CMYK over as they find it, so both platforms convert it here, alike.

#include <cstddef>
#include <cstdint>

namespace varonel::cmyk {

// `cmyk` holds four bytes a pixel, C M Y K; `bgr` receives three. With `inverted` the bytes
// count the paper left white (255 = no ink), as Adobe's applications store them; otherwise they
// count the ink (0 = no ink).
inline void ToBgr(const std::uint8_t* cmyk, std::uint8_t* bgr, std::size_t pixels, bool inverted) {
    const unsigned flip = inverted ? 0 : 255;
    for (std::size_t i = 0; i < pixels; ++i, cmyk += 4, bgr += 3) {
        const unsigned white = cmyk[3] ^ flip;
        // x * y / 255, rounded, for x and y up to 255.
        const auto scale = [white](unsigned left) {
            const unsigned product = left * white + 128;
            return static_cast<std::uint8_t>((product + (product >> 8)) >> 8);
        };
        bgr[0] = scale(cmyk[2] ^ flip);
        bgr[1] = scale(cmyk[1] ^ flip);
        bgr[2] = scale(cmyk[0] ^ flip);
    }
}

} // namespace varonel::cmyk
