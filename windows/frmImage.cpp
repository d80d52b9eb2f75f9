#include "windows/frmImage.h"

namespace varonel {

frmImage::frmImage(ui::Application& ui) : Form(ui, ui::FormStyle::Dialog), picImage(Form, true) {
    picImage.Move(0, 0, 0, 0);
    picImage.OnDblClick = [this] { Form.Unload(); };
}

void OpenViewer(ui::Application& ui, Preview& preview, const std::wstring& fileName) {
    const std::shared_ptr<const Image> picture = preview.PictureAtOwnSize();
    if (!picture)
        return;
    frmImage viewer(ui);
    viewer.Form.Load();
    // The client area is the picture and its one-pixel frame line on each side.
    viewer.Form.SetClientSize(viewer.Form.PixelsToTwips(picture->Width() + 2),
                              viewer.Form.PixelsToTwips(picture->Height() + 2));
    viewer.Form.CenterOnScreen();
    viewer.picImage.SetPicture(picture);
    viewer.Form.SetCaption(fileName + L" (" + std::to_wstring(picture->Width()) + L"-" +
                           std::to_wstring(picture->Height()) + L")");
    viewer.Form.ShowModal();
}

} // namespace varonel
