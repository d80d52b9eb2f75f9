#pragma once
// The composition run: one picture, its display type and position, and the desktop's
// background colour and screen size make the bitmap file that the desktop shows.

#include "compose/DisplayCodes.h"
#include "pictures/Image.h"
#include "platform/Desktop.h"
#include "platform/Pictures.h"
#include "platform/Threads.h"

#include <string>

namespace varonel {

// What to compose: the picture file, how it is laid out, and the bitmap file to write.
struct CompositionRequest {
    std::wstring Picture;
    DisplayType Type = DisplayType::Normal;
    Position Point = Position::TopLeft;
    std::wstring Bitmap;
};

// What the composition takes from the system: the pictures it loads and saves, the primary
// screen's size, the colour that fills what the picture leaves, and the counts by which a
// second thread shares the scaled types' filter (none: all of it on the calling thread).
struct CompositionServices {
    Pictures& pictures;
    ScreenSize Screen;
    Rgb Background;
    Threads* threads = nullptr;
};

enum class Composed { Saved, NotSaved };

// Composes request.Picture by its type and position into request.Bitmap. The file is written
// only when the whole layout was drawn; the write replaces the previous file in one step. A
// picture with transparency is drawn over the background colour.
// NotSaved, with the previous file left as it was, when the picture cannot be loaded, a copy
// fails, the type has no layout or the write fails. The picture is opened once; of it only the
// part that the canvas shows is decoded (all of it for Enlarged, which saves the picture
// itself), and a part that fills the canvas alone goes to the file band by band as it is
// decoded. The scaled types decode the picture at the smallest reduction that still has the
// scaled picture's pixels and resample it onto a screen-sized canvas.
Composed ComposeWallpaper(const CompositionRequest& request, const CompositionServices& services);

// The picture stretched to the screen's size, its proportions not kept, by the resampler of the
// scaled types: what a desktop shows of the Enlarged type's file (the picture itself) when it
// stretches it smoothly over a screen of that size, made where the desktop cannot do it (one of
// several monitors). The type and position of the request are not used.
Composed ComposeStretched(const CompositionRequest& request, const CompositionServices& services);

} // namespace varonel
