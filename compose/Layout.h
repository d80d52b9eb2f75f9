#pragma once
// Where the copies of the picture go for each display type. The drawing procedures work on an
// abstract work canvas, so the layout can be followed copy by copy apart from any pixels.
//
// All geometry is 64-bit. The layouts were designed for 16-bit numbers; with pictures or
// screens beyond that range an offset, a doubled picture size or a stepped-back offset would
// wrap, so here they are carried wide and the layout stays the one the same rules give.

#include "compose/DisplayCodes.h"

#include <cstdint>
#include <string_view>

namespace varonel {

using Coord = std::int64_t;

struct Offsets {
    Coord X = 0;
    Coord Y = 0;
};

// The top-left corner of the copy that position `point` places, for a w x h picture on a W x H
// screen. Halves of odd differences go to the even neighbour (345.5 gives 346, 346.5 gives
// 346). A code outside 0 to 8 gives (0, 0).
Offsets PositionOffsets(Position point, int screenWidth, int screenHeight, int pictureWidth,
                        int pictureHeight);

// What one composition knows when it starts drawing.
struct RunState {
    int ScreenWidth = 0;
    int ScreenHeight = 0;
    int PictureWidth = 0;
    int PictureHeight = 0;
    Coord OffsetX = 0;
    Coord OffsetY = 0;
};

class WorkCanvas {
public:
    virtual ~WorkCanvas() = default;

    // Setting either size leaves the whole canvas showing its fill colour.
    virtual void SetHeight(int height) = 0;
    virtual void SetWidth(int width) = 0;

    // Places the whole picture with its top-left corner at (x, y); what falls outside the
    // canvas is clipped. False when the copy could not be made.
    virtual bool CopyPicture(Coord x, Coord y) = 0;
};

// Each procedure sizes the canvas (height first, then width), steps the offset back into the
// tile where its layout repeats, and makes its copies in their fixed order, each only when its
// condition holds. The first copy that fails ends the drawing. True when every copy was made:
// only then is the canvas fit to be saved.

// Normal: the screen, one copy at the offset.
bool DrawNormal(WorkCanvas& canvas, const RunState& run);
// Tiled: one picture-sized tile holding the picture rotated by the offset.
bool DrawTile(WorkCanvas& canvas, const RunState& run);
// VerticalLine: a screen-wide tile with one column of copies.
bool DrawVertical(WorkCanvas& canvas, const RunState& run);
// HorizontalLine: a screen-high tile with one row of copies.
bool DrawHorizontal(WorkCanvas& canvas, const RunState& run);
// Mesh1, Mesh2, VerticalLines, HorizontalLines: a tile of two by two picture cells. `pattern` holds
// 16 characters for a 4 x 4 grid of cells read column by column, "1" for a copy and anything else
// for background.
bool DrawPattern(WorkCanvas& canvas, const RunState& run, std::wstring_view pattern);

} // namespace varonel
