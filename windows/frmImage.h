#pragma once
// The full-size viewer: the previewed picture at one picture pixel per screen pixel, in a
// window fitted to it and centred on the screen. A double-click on the picture closes it.

#include "core/AppState.h"
#include "platform/ui/Toolkit.h"

#include <string>

namespace varonel {

class frmImage {
public:
    explicit frmImage(App& app);

    ui::Form Form;
    ui::PictureBox picImage;
};

// Opens the viewer modally for the picture that `preview` shows, taking the picture from the
// hidden `picture` box and the name for the caption from `fileName`. Nothing when the preview
// shows no picture.
void OpenViewer(App& app, const ui::ImageBox& preview, const ui::PictureBox& picture,
                const std::wstring& fileName);

} // namespace varonel
