#include "windows/frmImage.h"

#include "lists/Preview.h"

namespace varonel {

frmImage::frmImage(App& app) : Form(app.Ui, ui::FormStyle::Dialog), picImage(Form, true) {
    picImage.Move(0, 0, 0, 0);
    picImage.OnDblClick = [this] { Form.Unload(); };
}

void OpenViewer(App& app, const ui::ImageBox& preview, const ui::PictureBox& picture,
                const std::wstring& fileName) {
    if (!preview.HasPicture() || !picture.HasPicture())
        return;
    const Image& shown = *picture.Picture();
    frmImage viewer(app);
    viewer.Form.Load();
    // The client area is the picture and its one-pixel frame line on each side.
    viewer.Form.SetClientSize(viewer.Form.PixelsToTwips(shown.Width() + 2),
                              viewer.Form.PixelsToTwips(shown.Height() + 2));
    viewer.Form.CenterOnScreen();
    viewer.picImage.SetPicture(picture.Picture());
    viewer.Form.SetCaption(fileName + L" (" + std::to_wstring(shown.Width()) + L"-" +
                           std::to_wstring(shown.Height()) + L")");
    viewer.Form.ShowModal();
}

} // namespace varonel
