#include "windows/Windows.h"

#include "windows/frmIcon.h"

namespace varonel {

Windows::Windows(App& app) : app_(app) {
    app_.Forms = this;
}

Windows::~Windows() {
    if (app_.Forms == this)
        app_.Forms = nullptr;
}

frmIcon& Windows::Icon() {
    if (icon_ && icon_->Form.Unloaded()) {
        // It may be the window whose menu just ended resident mode: let it finish first.
        app_.Os.ui.DisposeLater(std::move(icon_));
    }
    if (!icon_)
        icon_ = std::make_shared<frmIcon>(app_);
    return *icon_;
}

} // namespace varonel
