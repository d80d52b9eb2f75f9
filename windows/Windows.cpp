/*
 * Hands out the tray window and the main window on request, building each one the first time it is
 * asked for and again after its form has unloaded, and connects the tray's menu to the main
 * window.
 */
#include "windows/Windows.h"

#include "windows/frmIcon.h"
#include "windows/frmMain.h"

namespace varonel {

PictureListInputs ListViewInputs(App& app) {
    return {{app.Os.files, app.Os.dialogs, app.State.AppPath, app.State.ListName},
            {app.Os.files, app.Os.pictures, app.Os.desktop}};
}

Windows::Windows(App& app) : app_(app) {}

Windows::~Windows() = default;

template <typename Window, typename... Others>
Window& Windows::Current(std::shared_ptr<Window>& window, Others&... others) {
    if (window && window->Form.Unloaded()) {
        // It may be the window whose own command just unloaded it: let that finish first.
        app_.Ui.DisposeLater(std::move(window));
    }
    if (!window)
        window = std::make_shared<Window>(app_, others...);
    return *window;
}

frmIcon& Windows::Icon() {
    // Worked out before Current, which may replace the object: afterwards a new window without its
    // callback could not be told from the old one.
    const bool fresh = !icon_ || icon_->Form.Unloaded();
    frmIcon& icon = Current(icon_);
    if (fresh)
        icon.ShowMainWindow = [this] { Main().Show(); };
    return icon;
}

frmMain& Windows::Main() {
    return Current(main_, *this);
}

} // namespace varonel
