#include "win32/LayoutCheck.h"

#include "platform/win32/ui/Win32Ui.h"

#include <windows.h>

namespace varonel::testing {

std::vector<std::string> LayoutMismatches(ui::Form& form,
                                          const std::vector<DesignedPlace>& design) {
    std::vector<std::string> mismatches;
    const HWND window = win32::HandleOf(form);
    const int dpi = form.Dpi();
    for (const DesignedPlace& place : design) {
        RECT got{};
        ::GetWindowRect(win32::HandleOf(place.control), &got);
        ::MapWindowPoints(HWND_DESKTOP, window, reinterpret_cast<POINT*>(&got), 2);
        const RECT want =
            DesignedRect(place.left, place.top, place.width, place.height, dpi, place.fit, got);
        if (!::EqualRect(&got, &want))
            mismatches.push_back(Describe(place.name, got, want));
    }
    return mismatches;
}

} // namespace varonel::testing
