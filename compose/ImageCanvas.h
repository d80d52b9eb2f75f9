#pragma once
// The work canvas in memory: an Image in the BMP row layout, filled with the background colour,
// onto which copies of the picture are blitted row by row.

#include "compose/Layout.h"
#include "pictures/Image.h"

#include <cstddef>
#include <optional>

namespace varonel {

class ImageCanvas final : public WorkCanvas {
public:
    // A canvas may take no more bytes than a picture may: the BMP file's 32-bit size fields stay
    // right and a run cannot ask for memory no wallpaper needs.
    static constexpr std::size_t MaxBytes = std::size_t{1} << 31;

    // `picture` must outlive the canvas.
    ImageCanvas(const Image& picture, Rgb fill) : picture_(picture), fill_(fill) {}

    void SetHeight(int height) override;
    void SetWidth(int width) override;
    // Fails when the canvas cannot be made: larger than MaxBytes or out of memory.
    bool CopyPicture(Coord x, Coord y) override;

    // The canvas as drawn so far; nothing when it cannot be made.
    const Image* Drawn();

private:
    bool Covers(Coord x, Coord y) const;
    bool Make(bool filled);
    void Blit(Coord x, Coord y);

    const Image& picture_;
    Rgb fill_;
    int width_ = 0;
    int height_ = 0;
    // Made at the first copy once both sizes are known, so the usual height-then-width sizing
    // allocates and fills one canvas, not two; a size change drops it.
    std::optional<Image> canvas_;
};

} // namespace varonel
