#pragma once
// The about window: the program's name and version, its icon, the maker's rights notice and
// web address; a click on the address opens it with the shell.

#include "core/AppState.h"
#include "platform/ui/Toolkit.h"

namespace varonel {

class frmVersion {
public:
    explicit frmVersion(App& app);

    ui::Form Form;
    ui::PictureBox picIcon;
    ui::Label lblName;
    ui::Label lblCopy;
    ui::Label lblURL;

private:
    void lblURL_Click();

    App& app_;
};

} // namespace varonel
