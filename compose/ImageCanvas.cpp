/*
 * Puts off making the pixel buffer until the first copy or request for the result, so that a
 * covering copy can spare the background fill. Later copies overwrite earlier ones where they
 * overlap. Resizing discards everything drawn, so both sizes are set before copying.
 */
#include "compose/ImageCanvas.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace varonel {

void ImageCanvas::SetHeight(int height) {
    // Never negative, so the conversion to size_t in Make cannot wrap.
    height_ = std::max(height, 0);
    canvas_.reset();
}

void ImageCanvas::SetWidth(int width) {
    width_ = std::max(width, 0);
    canvas_.reset();
}

bool ImageCanvas::CopyPicture(Coord x, Coord y) {
    // A first copy that covers the whole canvas overwrites every pixel: no need to fill first.
    if (!canvas_ && !Make(!Covers(x, y)))
        return false;
    Blit(x, y);
    return true;
}

const Image* ImageCanvas::Drawn() {
    // With no copy made yet, nothing is sure to overwrite the pixels, so they are filled.
    if (!canvas_ && !Make(true))
        return nullptr;
    return &*canvas_;
}

bool ImageCanvas::Covers(Coord x, Coord y) const {
    return x <= 0 && y <= 0 && x + picture_.Width() >= width_ && y + picture_.Height() >= height_;
}

bool ImageCanvas::Make(bool filled) {
    if (Image::StrideOf(width_) * static_cast<std::size_t>(height_) > MaxBytes)
        return false;
    try {
        canvas_.emplace(width_, height_);
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (filled) {
        canvas_->Fill(fill_);
    } else {
        // The pixels will all be overwritten, but the row padding goes to the file as it is.
        const std::size_t used = 3 * static_cast<std::size_t>(width_);
        for (int row = 0; row < height_; ++row)
            std::memset(canvas_->Row(row) + used, 0, canvas_->Stride() - used);
    }
    return true;
}

void ImageCanvas::Blit(Coord x, Coord y) {
    const Coord left = std::max<Coord>(x, 0);
    const Coord right = std::min<Coord>(x + picture_.Width(), width_);
    const Coord top = std::max<Coord>(y, 0);
    const Coord bottom = std::min<Coord>(y + picture_.Height(), height_);
    // A copy wholly outside draws nothing yet still succeeds; going on would turn a negative width
    // into a huge byte count.
    if (left >= right || top >= bottom)
        return;
    const auto bytes = static_cast<std::size_t>(right - left) * 3;
    // At x = -10 the first 10 picture pixels are cut off: left is 0, from is 30 bytes.
    const auto from = static_cast<std::size_t>(left - x) * 3;
    const auto to = static_cast<std::size_t>(left) * 3;
    for (Coord row = top; row < bottom; ++row)
        std::memcpy(canvas_->Row(static_cast<int>(row)) + to,
                    picture_.Row(static_cast<int>(row - y)) + from, bytes);
}

} // namespace varonel
