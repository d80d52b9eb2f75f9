#pragma once
// Checks a window's real child windows against its design: every control's rectangle in the
// form's client area, in pixels at the form's own DPI, converted from the design's twips.

#include "platform/ui/Toolkit.h"
#include "win32/LayoutCompare.h"

#include <string>
#include <vector>

namespace varonel::testing {

struct DesignedPlace {
    const char* name;
    ui::Control& control;
    // Twips from the form's client area's top left corner: the frames' places added in.
    int left, top, width, height;
    Fit fit = Fit::Whole;
};

// One line per control whose native rectangle differs from its design; empty when all match.
std::vector<std::string> LayoutMismatches(ui::Form& form, const std::vector<DesignedPlace>& design);

// One line per entry of a drop-down list whose text, in the box's font, does not fit whole in the
// box's own face or in its opened list; empty when every entry shows whole.
std::vector<std::string> ClippedEntries(ui::ComboBox& combo);

} // namespace varonel::testing
