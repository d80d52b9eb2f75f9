#pragma once
// The two scaled display types: the picture scaled, keeping its proportions, either to cover the
// screen (the position choosing which part of the overflow stays) or to show whole (the position
// placing it, the background colour around it), and the resampler that draws it.

#include "compose/Layout.h"
#include "pictures/Image.h"

#include <optional>

namespace varonel {

enum class ScaleTo { Cover, Fit };

// Where the scaled picture lies on the screen: its size and its top-left corner.
struct ScaledPlacement {
    int Width = 0;
    int Height = 0;
    Offsets At;
};

// The picture scaled by max (Cover) or min (Fit) of W / w and H / h, each side rounded to the
// nearest pixel and at least one, placed by the position's offsets (PositionOffsets). Nothing
// when a scaled side would not fit in an int.
std::optional<ScaledPlacement> PlaceScaled(ScaleTo mode, int screenWidth, int screenHeight,
                                           int pictureWidth, int pictureHeight, Position point);

// Resamples `source`, the whole picture at whatever size it was decoded, to `placement`'s size
// and draws what of it falls on `canvas`, leaving the rest of the canvas as it is. Lanczos-3,
// widened by the reduction factor when shrinking so that fine patterns do not alias, in linear
// light so that averaged colours keep their brightness; taps falling beside the picture are left
// out and the rest weighted up, so the edges get no dark or light seam.
void DrawScaled(const Image& source, const ScaledPlacement& placement, Image& canvas);

} // namespace varonel
