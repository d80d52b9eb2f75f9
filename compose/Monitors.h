#pragma once
// The wallpaper of a desktop with several monitors: one bitmap over the bounding rectangle of
// them all, in which each monitor's rectangle holds the composition made for that monitor as
// if it were the only screen (ComposeWallpaper with the monitor's size), shown there as the
// desktop would show that file on a screen of its own.

#include "compose/Composition.h"
#include "platform/Desktop.h"

#include <string>
#include <vector>

namespace varonel {

// How the desktop shows a single screen's file, which the monitor's rectangle reproduces.
enum class ScreenShows {
    Centred,   // once, unscaled, its centre on the screen's centre
    Tiled,     // repeated from the screen's top-left corner
    Stretched, // scaled smoothly to the screen's size (ComposeStretched)
};

// How the desktop lays the one bitmap over its monitors.
enum class Spread {
    // The bitmap covers the bounding rectangle pixel for pixel (the span style of Windows 8 on).
    Span,
    // The bitmap is tiled from the primary's top-left corner: desktop point (x, y) shows the
    // file's pixel (x mod width, y mod height). The bounding rectangle is turned round to match,
    // so monitors left of or above the primary land where they are.
    TiledFromPrimary,
};

struct MonitorPicture {
    Monitor Place;
    std::wstring Picture;
};

struct MonitorsRequest {
    std::vector<MonitorPicture> Monitors; // at least one; coordinates as the desktop gives them
    DisplayType Type = DisplayType::Normal;
    Position Point = Position::TopLeft;
    ScreenShows Shows = ScreenShows::Tiled;
    Spread How = Spread::Span;
    std::wstring Bitmap;
};

// The smallest rectangle holding every monitor, in the monitors' coordinates.
Monitor BoundingRectangle(const std::vector<Monitor>& monitors);

// Composes every monitor's picture into its rectangle of one file over the bounding rectangle,
// the rest of it the background colour, and writes that to request.Bitmap. The file is never
// held: each monitor's composition goes into its rectangle row by row as it is made (a part
// that fills the monitor as it is decoded, band by band), and monitors of one size that show
// one picture share one composition. Each picture is opened once and only the part it shows
// decoded. NotSaved, the previous file as it was, when any monitor's composition is not saved,
// the rectangle is too large for a file or the write fails. `services.Screen` is not used:
// each monitor is its own screen.
Composed ComposeMonitors(const MonitorsRequest& request, const CompositionServices& services);

} // namespace varonel
