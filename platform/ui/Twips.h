#pragma once
// Twips, the unit of the program's window layouts: 1440 to the inch, so 15 to a pixel at 96 DPI.

#include <cmath>

namespace varonel::ui {

inline constexpr int TwipsPerInch = 1440;
inline constexpr int DefaultDpi = 96;

// To the nearest pixel, a half away from zero (as the system's MulDiv rounds).
inline int TwipsToPixels(int twips, int dpi) {
    return static_cast<int>(std::lround(static_cast<double>(twips) * dpi / TwipsPerInch));
}

inline int PixelsToTwips(int pixels, int dpi) {
    return static_cast<int>(std::lround(static_cast<double>(pixels) * TwipsPerInch / dpi));
}

} // namespace varonel::ui
