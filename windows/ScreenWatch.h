#pragma once
// Following the screen: once a burst of display changes has settled, the wallpaper this run
// composed is composed again for the screen's new size (RecomposeForScreen, core/Wallpaper.h).
// The tray window and the main window each hold one, so that the wallpaper follows the screen
// while the program is resident or its main window is open.

#include "core/AppState.h"
#include "platform/ui/Toolkit.h"

namespace varonel {

class ScreenWatch {
public:
    // How long the screen must stay as it is before the wallpaper follows: docking a laptop or
    // switching the primary monitor sends several changes within a second or so.
    static constexpr int SettleMilliseconds = 1500;

    // Watches the display changes that `form` hears of. With the tray and the main window both
    // loaded, both watch: the first to settle composes, and the other finds the wallpaper already
    // of the screen's size.
    ScreenWatch(App& app, ui::Form& form);

    // One-shot: started afresh by every change of a burst, stopped when it ticks.
    ui::Timer timSettle;

private:
    void Changed();
    void Settled();

    App& app_;
};

} // namespace varonel
