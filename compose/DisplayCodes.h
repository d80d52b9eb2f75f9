#pragma once
// The display types and the positions. Each value is the code that the settings file stores as
// a number and the index of its label in the combo boxes (compose/Labels.h), so the values are
// part of the file format. Codes are read as numbers; one outside 0 to 10 keeps its value and
// has no layout. What each type composes and how the desktop shows it: compose/DisplayTypes.h.

namespace varonel {

enum class DisplayType {
    Normal = 0,          // once, at the position, on a screen-sized canvas
    Tiled = 1,           // a tile that puts one copy at the position
    Enlarged = 2,        // the picture itself, stretched by the desktop
    Mesh1 = 3,           // checkerboard with a copy on the cell at the position
    Mesh2 = 4,           // the other checkerboard: the cell at the position empty
    VerticalLine = 5,    // one column of copies through the position
    HorizontalLine = 6,  // one row of copies through the position
    VerticalLines = 7,   // columns of copies alternating with empty columns
    HorizontalLines = 8, // rows of copies alternating with empty rows
    Fill = 9,            // scaled to cover the screen, the position choosing what stays
    Fit = 10,            // scaled to show whole, at the position, on a screen-sized canvas
};

// Column = code mod 3 (left, centre, right), row = code div 3 (top, middle, bottom).
enum class Position {
    TopLeft = 0,
    TopCentre = 1,
    TopRight = 2,
    MiddleLeft = 3,
    Centre = 4,
    MiddleRight = 5,
    BottomLeft = 6,
    BottomCentre = 7,
    BottomRight = 8,
};

} // namespace varonel
