#pragma once
// The desktop's background colour, which fills every part of the wallpaper the picture leaves.

#include "pictures/Image.h"

#include <optional>
#include <string>

namespace varonel {

// The colour of the desktop's "Background" text, three decimal numbers separated by single
// blanks ("58 110 165" is red 58, green 110, blue 165). No text at all means black.
//
// The text is cut at its first blank and at the next blank after that, and each of the three
// pieces must be a number (blanks around it allowed, a fraction rounded half to even) that
// fits in 16 bits. Text that does not cut into three such numbers gives black, as no text
// does: it names no colour, and guessing at part of it could paint one nobody chose. A number
// that fits but lies outside 0 to 255 is clamped to that range, so "300 -5 128" is red 255,
// green 0, blue 128: the nearest colour, where masking would jump to an unrelated one.
Rgb BackgroundColour(const std::optional<std::wstring>& text);

} // namespace varonel
