#include "compose/Layout.h"

namespace varonel {
namespace {

// Half of `difference`, an exact half going to the even neighbour.
Coord HalfToEven(Coord difference) {
    // Floor division, so that negative differences round the same way as positive ones.
    Coord half = difference / 2;
    if (difference % 2 != 0 && difference < 0)
        --half;
    if (difference % 2 != 0 && half % 2 != 0)
        ++half;
    return half;
}

// Steps a positive offset back by whole `step`s until it is zero or negative: the loop "while
// greater than 0, subtract step" done in one go, so a tiny picture on a huge offset costs no
// more than a large one. Zero and negative offsets stay.
Coord StepBack(Coord offset, Coord step) {
    if (offset <= 0 || step <= 0)
        return offset;
    return offset - (offset + step - 1) / step * step;
}

// The screen's size where `size` exceeds it, else `size`: the canvas side for a layout that
// needs `size` pixels.
int FitToScreen(Coord size, int screen) {
    return size > screen ? screen : static_cast<int>(size);
}

void SizeCanvas(WorkCanvas& canvas, int height, int width) {
    canvas.SetHeight(height);
    canvas.SetWidth(width);
}

// A copy whose condition is false is not made and counts as done.
bool CopyIf(WorkCanvas& canvas, bool condition, Coord x, Coord y) {
    return !condition || canvas.CopyPicture(x, y);
}

} // namespace

Offsets PositionOffsets(Position point, int screenWidth, int screenHeight, int pictureWidth,
                        int pictureHeight) {
    const int code = static_cast<int>(point);
    if (code < 0 || code > 8)
        return {};
    const Coord spareX = Coord{screenWidth} - pictureWidth;
    const Coord spareY = Coord{screenHeight} - pictureHeight;
    const auto along = [](int place, Coord spare) {
        return place == 0 ? 0 : place == 1 ? HalfToEven(spare) : spare;
    };
    return {along(code % 3, spareX), along(code / 3, spareY)};
}

bool DrawNormal(WorkCanvas& canvas, const RunState& run) {
    SizeCanvas(canvas, run.ScreenHeight, run.ScreenWidth);
    return canvas.CopyPicture(run.OffsetX, run.OffsetY);
}

bool DrawTile(WorkCanvas& canvas, const RunState& run) {
    const Coord w = run.PictureWidth;
    const Coord h = run.PictureHeight;
    const int height = FitToScreen(h, run.ScreenHeight);
    const int width = FitToScreen(w, run.ScreenWidth);
    SizeCanvas(canvas, height, width);
    const Coord y = StepBack(run.OffsetY, h);
    const Coord x = StepBack(run.OffsetX, w);
    const bool below = y + h < height;
    const bool right = x + w < width;
    return canvas.CopyPicture(x, y) && CopyIf(canvas, below, x, y + h) &&
           CopyIf(canvas, right, x + w, y) && CopyIf(canvas, below || right, x + w, y + h);
}

bool DrawVertical(WorkCanvas& canvas, const RunState& run) {
    const Coord h = run.PictureHeight;
    // One picture high when two fit on the screen: the desktop's tiling supplies the rest.
    const int height = 2 * h > run.ScreenHeight ? run.ScreenHeight : static_cast<int>(h);
    SizeCanvas(canvas, height, run.ScreenWidth);
    const Coord x = run.OffsetX;
    const Coord y = StepBack(run.OffsetY, h);
    return canvas.CopyPicture(x, y) && CopyIf(canvas, y + h < height, x, y + h) &&
           CopyIf(canvas, y + 2 * h < height, x, y + 2 * h);
}

bool DrawHorizontal(WorkCanvas& canvas, const RunState& run) {
    const Coord w = run.PictureWidth;
    const int width = FitToScreen(2 * w, run.ScreenWidth);
    SizeCanvas(canvas, run.ScreenHeight, width);
    const Coord x = StepBack(run.OffsetX, w);
    const Coord y = run.OffsetY;
    return canvas.CopyPicture(x, y) && CopyIf(canvas, x + w < width, x + w, y) &&
           CopyIf(canvas, x + 2 * w < width, x + 2 * w, y);
}

bool DrawPattern(WorkCanvas& canvas, const RunState& run, std::wstring_view pattern) {
    const Coord w = run.PictureWidth;
    const Coord h = run.PictureHeight;
    const int height = FitToScreen(2 * h, run.ScreenHeight);
    const int width = FitToScreen(2 * w, run.ScreenWidth);
    SizeCanvas(canvas, height, width);
    const Coord y = StepBack(run.OffsetY, 2 * h);
    const Coord x = StepBack(run.OffsetX, 2 * w);
    std::size_t cell = 0;
    for (Coord column = 0; column < 4; ++column) {
        for (Coord row = 0; row < 4; ++row, ++cell) {
            if (cell >= pattern.size() || pattern[cell] != L'1')
                continue;
            const Coord cellX = x + column * w;
            const Coord cellY = y + row * h;
            // A cell wholly below or wholly right of the canvas would change nothing; only
            // cells outside in both directions are left out.
            if (!CopyIf(canvas, cellY < height || cellX < width, cellX, cellY))
                return false;
        }
    }
    return true;
}

} // namespace varonel
