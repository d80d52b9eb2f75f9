/*
 * Routes the form's display changes into the settle timer, whose tick switches the timer off
 * before recomposing, so one burst leads to one recomposition.
 */
#include "windows/ScreenWatch.h"

#include "core/Wallpaper.h"

namespace varonel {

ScreenWatch::ScreenWatch(App& app, ui::Form& form) : timSettle(form), app_(app) {
    form.OnDisplayChange = [this] { Changed(); };
    timSettle.OnTick = [this] { Settled(); };
}

void ScreenWatch::Changed() {
    timSettle.SetInterval(SettleMilliseconds);
}

void ScreenWatch::Settled() {
    timSettle.SetInterval(0);
    RecomposeForScreen(app_.Os, app_.State.Options(), app_.State.LastComposed);
}

} // namespace varonel
