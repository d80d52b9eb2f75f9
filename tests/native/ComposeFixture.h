#pragma once
// Pictures and canvases for the composition tests.

#include "compose/Layout.h"
#include "pictures/Image.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace varonel::testing {

// Every pixel tells where in the picture it lies (x and y modulo 4096), so a copy in the wrong
// place, or of the wrong part of the picture, shows. Blue stays below 64: a background colour
// with more blue can never be mistaken for the picture.
inline Rgb GradientPixel(int x, int y) {
    return {static_cast<std::uint8_t>(x & 0xFF), static_cast<std::uint8_t>(y & 0xFF),
            static_cast<std::uint8_t>(((x >> 8) & 0x0F) | (((y >> 8) & 0x03) << 4))};
}

inline Image Gradient(int width, int height) {
    Image image = Image::Filled(width, height, {});
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.SetPixel(x, y, GradientPixel(x, y));
    return image;
}

inline constexpr Rgb Sky{58, 110, 165};

// The canvas that `copies` of `picture` should give, painted pixel by pixel.
inline Image Painted(int width, int height, const Image& picture, Rgb fill,
                     const std::vector<Offsets>& copies) {
    Image canvas = Image::Filled(width, height, fill);
    for (const auto& at : copies) {
        const Coord top = std::max<Coord>(at.Y, 0);
        const Coord bottom = std::min<Coord>(at.Y + picture.Height(), height);
        const Coord left = std::max<Coord>(at.X, 0);
        const Coord right = std::min<Coord>(at.X + picture.Width(), width);
        for (Coord y = top; y < bottom; ++y)
            for (Coord x = left; x < right; ++x)
                canvas.SetPixel(
                    static_cast<int>(x), static_cast<int>(y),
                    picture.Pixel(static_cast<int>(x - at.X), static_cast<int>(y - at.Y)));
    }
    return canvas;
}

inline std::string Text(Rgb c) {
    std::ostringstream out;
    out << '(' << int{c.R} << ' ' << int{c.G} << ' ' << int{c.B} << ')';
    return out.str();
}

// Empty when both images are equal, padding included; else where they first differ.
inline std::string Difference(const Image& got, const Image& want) {
    std::ostringstream out;
    if (got.Width() != want.Width() || got.Height() != want.Height()) {
        out << "size " << got.Width() << 'x' << got.Height() << ", want " << want.Width() << 'x'
            << want.Height();
        return out.str();
    }
    for (int y = 0; y < got.Height(); ++y) {
        if (std::equal(got.Row(y), got.Row(y) + got.Stride(), want.Row(y)))
            continue;
        for (int x = 0; x < got.Width(); ++x)
            if (got.Pixel(x, y) != want.Pixel(x, y)) {
                out << "pixel (" << x << ',' << y << ") is " << Text(got.Pixel(x, y)) << ", want "
                    << Text(want.Pixel(x, y));
                return out.str();
            }
        out << "row " << y << " differs in its padding";
        return out.str();
    }
    return {};
}

} // namespace varonel::testing
