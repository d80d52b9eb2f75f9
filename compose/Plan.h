#pragma once
// A layout followed without pixels: the canvas it sizes, the copies it makes, and the part of the
// picture those copies show once clipped to the canvas. Knowing the part first, the picture's
// loader can decode only that and never hold the rest.

#include "compose/Layout.h"
#include "platform/Pictures.h"

#include <optional>
#include <vector>

namespace varonel {

struct Plan {
    int Width = 0;
    int Height = 0;
    std::vector<Offsets> Copies; // each the whole picture's top-left corner on the canvas
    // The smallest rectangle of the picture holding every pixel that some copy puts on the
    // canvas; empty (zero-sized) when no copy shows any.
    PictureRect Shown;
    // One copy alone shows anything, and it covers the whole canvas: the canvas is then exactly
    // the Shown part of the picture, pixel for pixel.
    bool OneCopyFills = false;
};

// The layout of display `type` (one with a layout of its own: not Enlarged) for `run`. Nothing
// for a type without a layout.
std::optional<Plan> PlanLayout(DisplayType type, const RunState& run);

// Draws `plan` onto `canvas` from `part`, which holds the picture's pixels from (partX, partY)
// on, at least those of plan.Shown: the canvas comes out as if the whole picture had been
// copied. False as soon as a copy fails.
bool DrawPlan(const Plan& plan, WorkCanvas& canvas, Coord partX, Coord partY);

// The same choice of layout that the composition draws with.
bool DrawLayout(DisplayType type, WorkCanvas& canvas, const RunState& run);

} // namespace varonel
