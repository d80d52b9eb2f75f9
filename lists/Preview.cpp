#include "lists/Preview.h"

#include "core/Wallpaper.h"

#include <memory>

namespace varonel {

void LayOutPreview(ui::ImageBox& imgImage, ui::Label& lblNo, ui::Label& lblXYSize) {
    imgImage.Move(90, 180, 3060, 3060);
    lblNo.SetAutoSize(true);
    lblNo.Move(150, 3270, 0, 0);
    lblNo.SetCaption(L"0/0");
    lblXYSize.SetAutoSize(true);
    lblXYSize.Move(150, 3510, 0, 0);
    lblXYSize.SetCaption(SizeText(0, 0));
}

std::wstring SizeText(int width, int height) {
    return L"X=" + std::to_wstring(width) + L" Y=" + std::to_wstring(height);
}

std::optional<Picture> Preview::OpenShown(const std::wstring& path) {
    auto picture = in_.pictures.Open(path);
    // Transparency shows the desktop's background colour, as it will on the wallpaper.
    if (picture)
        picture->SetBackground(DesktopBackground(in_.desktop));
    return picture;
}

void Preview::ShowPreview() {
    const std::wstring path = c_.lstPath.Text();
    if (!in_.files.IsNormalFile(path)) {
        ClearPicture();
        return;
    }
    auto picture = OpenShown(path);
    const ui::Form& form = c_.imgImage.Owner();
    const PictureSize box{form.TwipsToPixels(c_.imgImage.Width()),
                          form.TwipsToPixels(c_.imgImage.Height())};
    auto shown = picture ? picture->ReadCovering(box) : std::nullopt;
    if (!shown) {
        ClearPicture();
        return;
    }
    shownPath_ = path;
    shownSize_ = picture->Size();
    const auto shared = std::make_shared<const Image>(std::move(*shown));
    c_.imgImage.SetPicture(shared);
    c_.picImage.SetPicture(shared);
    c_.lblNo.SetCaption(std::to_wstring(c_.lstFile.ListIndex() + 1) + L"/" +
                        std::to_wstring(c_.lstFile.ListCount()));
    c_.lblXYSize.SetCaption(SizeText(shownSize_.Width, shownSize_.Height));
}

std::shared_ptr<const Image> Preview::PictureAtOwnSize() {
    if (!ShowsPicture() || !c_.picImage.HasPicture())
        return nullptr;
    const std::shared_ptr<const Image>& held = c_.picImage.Picture();
    if (held->Size() == shownSize_)
        return held;
    auto picture = OpenShown(shownPath_);
    auto whole = picture ? picture->Read() : std::nullopt;
    if (!whole || whole->Size() != shownSize_)
        return nullptr;
    return std::make_shared<const Image>(std::move(*whole));
}

} // namespace varonel
