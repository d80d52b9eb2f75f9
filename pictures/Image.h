#pragma once
// A picture in memory: 24-bit pixels in blue, green, red byte order, rows top-down, each row
// padded to a multiple of four bytes. That is the row layout of an uncompressed BMP, so a
// composed canvas goes to its file without any conversion. A picture whose format carries
// transparency has an alpha plane beside it until it is flattened onto a colour.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <optional>

namespace varonel {

struct Rgb {
    std::uint8_t R = 0;
    std::uint8_t G = 0;
    std::uint8_t B = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

struct PictureSize {
    int Width = 0;
    int Height = 0;
    friend bool operator==(const PictureSize&, const PictureSize&) = default;
};

// A rectangle of a picture's pixels, (X, Y) its top-left corner.
struct PictureRect {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    friend bool operator==(const PictureRect&, const PictureRect&) = default;
};

// True when `region` is not empty and lies wholly inside a picture of `size`.
inline bool Inside(PictureRect region, PictureSize size) {
    return region.X >= 0 && region.Y >= 0 && region.Width > 0 && region.Height > 0 &&
           std::int64_t{region.X} + region.Width <= size.Width &&
           std::int64_t{region.Y} + region.Height <= size.Height;
}

// A colour channel of a pixel `alpha` opaque (0 to 255) drawn over `background`:
// (colour * alpha + background * (255 - alpha)) / 255, rounded.
inline std::uint8_t OverBackground(unsigned colour, unsigned background, unsigned alpha) {
    return static_cast<std::uint8_t>((colour * alpha + background * (255 - alpha) + 127) / 255);
}

class Image {
public:
    Image() = default;
    // Pixels are left as they come: the caller overwrites every row (a decoder, a fill).
    Image(int width, int height) : Image(width, height, false) {}

    // The largest picture any platform loads: nothing larger could be a wallpaper, and every
    // size and offset stays well inside 32 bits.
    static constexpr std::uint64_t MaxSide = 65535;
    static constexpr std::uint64_t MaxBytes = std::uint64_t{1} << 31;

    static bool CanHold(std::uint64_t width, std::uint64_t height) {
        return width > 0 && height > 0 && width <= MaxSide && height <= MaxSide &&
               (width * 3 + 3) / 4 * 4 * height <= MaxBytes;
    }

    // For decoders, whose input decides the size: nothing when the size is beyond the limits or
    // memory runs out, instead of an exception out of a picture that is merely too large.
    static std::optional<Image> Allocate(std::uint64_t width, std::uint64_t height) {
        if (!CanHold(width, height))
            return std::nullopt;
        try {
            return Image(static_cast<int>(width), static_cast<int>(height));
        } catch (const std::bad_alloc&) {
            return std::nullopt;
        }
    }

    // Every byte zero: black, and the padding too. The memory comes zeroed from the system,
    // so a large picture of which only some rows are ever written costs no more than those
    // rows (the pages of the others are never touched until they are read).
    static std::optional<Image> AllocateBlack(std::uint64_t width, std::uint64_t height) {
        if (!CanHold(width, height))
            return std::nullopt;
        try {
            return Image(static_cast<int>(width), static_cast<int>(height), true);
        } catch (const std::bad_alloc&) {
            return std::nullopt;
        }
    }

    static Image Filled(int width, int height, Rgb colour) {
        Image image(width, height);
        image.Fill(colour);
        return image;
    }

    // Transparency: one byte a pixel, rows top-down and unpadded, 0 clear to 255 opaque; the
    // colours are not premultiplied. Without the plane every pixel is opaque.
    bool HasAlpha() const { return alpha_ != nullptr; }
    // Adds the plane, its values left as they come for the decoder to write; false when memory
    // runs out.
    bool AddAlpha() {
        try {
            alpha_ = std::make_unique_for_overwrite<std::uint8_t[]>(
                static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
        } catch (const std::bad_alloc&) {
            return false;
        }
        return true;
    }
    std::uint8_t* AlphaRow(int y) {
        return alpha_.get() + static_cast<std::size_t>(width_) * static_cast<std::size_t>(y);
    }
    const std::uint8_t* AlphaRow(int y) const {
        return alpha_.get() + static_cast<std::size_t>(width_) * static_cast<std::size_t>(y);
    }
    std::uint8_t Alpha(int x, int y) const { return HasAlpha() ? AlphaRow(y)[x] : 255; }

    // Draws the picture over `background` (OverBackground) and drops the plane.
    void Flatten(Rgb background) {
        if (!alpha_)
            return;
        const std::uint8_t matte[3] = {background.B, background.G, background.R};
        for (int y = 0; y < height_; ++y) {
            std::uint8_t* p = Row(y);
            const std::uint8_t* a = AlphaRow(y);
            for (int x = 0; x < width_; ++x, p += 3) {
                const unsigned opaque = a[x];
                if (opaque == 255)
                    continue;
                for (int c = 0; c < 3; ++c)
                    p[c] = OverBackground(p[c], matte[c], opaque);
            }
        }
        alpha_.reset();
    }

    int Width() const { return width_; }
    int Height() const { return height_; }
    PictureSize Size() const { return {width_, height_}; }
    std::size_t Stride() const { return StrideOf(width_); }
    std::size_t SizeBytes() const { return Stride() * static_cast<std::size_t>(height_); }
    std::uint8_t* Row(int y) { return bytes_.get() + Stride() * static_cast<std::size_t>(y); }
    const std::uint8_t* Row(int y) const {
        return bytes_.get() + Stride() * static_cast<std::size_t>(y);
    }

    Rgb Pixel(int x, int y) const {
        const std::uint8_t* p = Row(y) + 3 * static_cast<std::size_t>(x);
        return {p[2], p[1], p[0]};
    }
    void SetPixel(int x, int y, Rgb c) {
        std::uint8_t* p = Row(y) + 3 * static_cast<std::size_t>(x);
        p[0] = c.B;
        p[1] = c.G;
        p[2] = c.R;
    }

    void Fill(Rgb colour) {
        if (height_ == 0 || width_ == 0)
            return;
        for (int x = 0; x < width_; ++x)
            SetPixel(x, 0, colour);
        std::memset(Row(0) + 3 * static_cast<std::size_t>(width_), 0,
                    Stride() - 3 * static_cast<std::size_t>(width_));
        for (int y = 1; y < height_; ++y)
            std::memcpy(Row(y), Row(0), Stride());
    }

    // Decoders fill 3 * width bytes of each row; the rest goes to the file as it is, so it must
    // not be left as whatever the allocator handed out.
    void ClearPadding() {
        const std::size_t used = 3 * static_cast<std::size_t>(width_);
        if (used == Stride())
            return;
        for (int y = 0; y < height_; ++y)
            std::memset(Row(y) + used, 0, Stride() - used);
    }

    static std::size_t StrideOf(int width) {
        return (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
    }

private:
    struct FreeBytes {
        void operator()(std::uint8_t* bytes) const { std::free(bytes); }
    };
    using Bytes = std::unique_ptr<std::uint8_t[], FreeBytes>;

    Image(int width, int height, bool black)
        : width_(width), height_(height),
          bytes_(Take(StrideOf(width) * static_cast<std::size_t>(height), black)) {}

    static Bytes Take(std::size_t size, bool zeroed) {
        void* bytes =
            zeroed ? std::calloc(size == 0 ? 1 : size, 1) : std::malloc(size == 0 ? 1 : size);
        if (!bytes)
            throw std::bad_alloc();
        return Bytes(static_cast<std::uint8_t*>(bytes));
    }

    int width_ = 0;
    int height_ = 0;
    Bytes bytes_;
    std::unique_ptr<std::uint8_t[]> alpha_;
};

} // namespace varonel
