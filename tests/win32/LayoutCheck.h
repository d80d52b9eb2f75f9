#pragma once
// Checks a window's real child windows against its design: every control's rectangle in the
// form's client area, in pixels at the form's own DPI, converted from the design's twips.

#include "platform/ui/Toolkit.h"

#include <string>
#include <vector>

namespace varonel::testing {

enum class Fit {
    Whole,   // left, top, width and height as designed
    NoSize,  // left and top: the control sizes itself to its text
    NoHeight // left, top and width: the system sets a drop-down list's height by its font
};

struct DesignedPlace {
    const char* name;
    ui::Control& control;
    // Twips from the form's client area's top left corner: the frames' places added in.
    int left, top, width, height;
    Fit fit = Fit::Whole;
};

// One line per control whose native rectangle differs from its design; empty when all match.
std::vector<std::string> LayoutMismatches(ui::Form& form, const std::vector<DesignedPlace>& design);

} // namespace varonel::testing
