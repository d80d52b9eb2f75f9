#pragma once
// The program's window objects. A form loads only once, so a window that is loaded again after
// an unload gets a fresh object; the old one goes once none of its handlers can be running.

#include "core/AppState.h"
#include "lists/PictureListView.h"

#include <memory>

namespace varonel {

// What a window's picture-list view uses of the program.
PictureListInputs ListViewInputs(App& app);

class frmIcon;
class frmMain;

class Windows {
public:
    explicit Windows(App& app);
    ~Windows();
    Windows(const Windows&) = delete;
    Windows& operator=(const Windows&) = delete;

    // The tray window: the loaded one, or a fresh one ready to be loaded.
    frmIcon& Icon();
    // The main window, likewise.
    frmMain& Main();

private:
    // The window's object, made with the program and `others` when there is none or it was
    // unloaded.
    template <typename Window, typename... Others>
    Window& Current(std::shared_ptr<Window>& window, Others&... others);

    App& app_;
    std::shared_ptr<frmIcon> icon_;
    std::shared_ptr<frmMain> main_;
};

} // namespace varonel
