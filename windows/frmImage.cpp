#include "windows/frmImage.h"

namespace varonel {

frmImage::frmImage(ui::Application& ui) : Form(ui, ui::FormStyle::Dialog), picImage(Form, true) {
    picImage.Move(0, 0, 0, 0);
    picImage.OnDblClick = [this] { Form.Unload(); };
}

void OpenViewer(ui::Application& ui, Preview& preview, const std::wstring& fileName) {
    const std::optional<ViewerPicture> picture = preview.PictureForViewer();
    if (!picture)
        return;
    const PictureSize size = picture->Size;
    frmImage viewer(ui);
    viewer.Form.Load();
    // The client area is the picture and its one-pixel frame line on each side. Of a picture
    // larger than the screen only the part that can show is there; the window is as large
    // as the whole picture, and what lies beyond the screen is never seen.
    viewer.Form.SetClientSize(viewer.Form.PixelsToTwips(size.Width + 2),
                              viewer.Form.PixelsToTwips(size.Height + 2));
    viewer.Form.CenterOnScreen();
    viewer.picImage.SetPicture(size, picture->Shown);
    viewer.Form.SetCaption(fileName + L" (" + std::to_wstring(size.Width) + L"-" +
                           std::to_wstring(size.Height) + L")");
    viewer.Form.ShowModal();
}

} // namespace varonel
