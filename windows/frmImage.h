#pragma once
// The full-size viewer: the previewed picture at one picture pixel per screen pixel, in a
// window fitted to it and centred on the screen. A double-click on the picture closes it.

#include "lists/Preview.h"
#include "platform/ui/Toolkit.h"

#include <string>

namespace varonel {

class frmImage {
public:
    explicit frmImage(ui::Application& ui);

    ui::Form Form;
    ui::PictureBox picImage;
};

// Opens the viewer modally for the picture that `preview` shows, at the picture's own size,
// with `fileName` in the caption. Nothing when the preview shows no picture.
void OpenViewer(ui::Application& ui, Preview& preview, const std::wstring& fileName);

} // namespace varonel
