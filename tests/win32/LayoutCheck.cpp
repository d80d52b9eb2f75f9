#include "win32/LayoutCheck.h"

#include "platform/win32/ui/Win32Ui.h"

#include <windows.h>

namespace varonel::testing {
namespace {

std::string Describe(const char* name, const RECT& got, const RECT& want) {
    const auto rect = [](const RECT& r) {
        return std::to_string(r.left) + "," + std::to_string(r.top) + " " +
               std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top);
    };
    return std::string(name) + ": " + rect(got) + ", designed " + rect(want);
}

} // namespace

std::vector<std::string> LayoutMismatches(ui::Form& form,
                                          const std::vector<DesignedPlace>& design) {
    std::vector<std::string> mismatches;
    const HWND window = win32::HandleOf(form);
    const int dpi = form.Dpi();
    for (const DesignedPlace& place : design) {
        RECT got{};
        ::GetWindowRect(win32::HandleOf(place.control), &got);
        ::MapWindowPoints(HWND_DESKTOP, window, reinterpret_cast<POINT*>(&got), 2);
        // Each edge on its own, as the toolkit converts them.
        RECT want{ui::TwipsToPixels(place.left, dpi), ui::TwipsToPixels(place.top, dpi),
                  ui::TwipsToPixels(place.left + place.width, dpi),
                  ui::TwipsToPixels(place.top + place.height, dpi)};
        if (place.fit != Fit::Whole)
            want.bottom = want.top + (got.bottom - got.top);
        if (place.fit == Fit::NoSize)
            want.right = want.left + (got.right - got.left);
        if (!::EqualRect(&got, &want))
            mismatches.push_back(Describe(place.name, got, want));
    }
    return mismatches;
}

} // namespace varonel::testing
