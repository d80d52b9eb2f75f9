#include "lists/Preview.h"

#include "core/Wallpaper.h"

#include <memory>

namespace varonel {

std::wstring SizeText(int width, int height) {
    return L"X=" + std::to_wstring(width) + L" Y=" + std::to_wstring(height);
}

void Preview::ShowPreview() {
    const std::wstring path = c_.lstPath.Text();
    if (!app_.Os.files.IsNormalFile(path)) {
        ClearPicture();
        return;
    }
    auto picture = app_.Os.pictures.Load(path);
    if (!picture) {
        ClearPicture();
        return;
    }
    // Transparency shows the desktop's background colour, as it will on the wallpaper; the
    // viewer shows the same picture.
    picture->Flatten(DesktopBackground(app_));
    const auto shared = std::make_shared<const Image>(std::move(*picture));
    c_.imgImage.SetPicture(shared);
    c_.picImage.SetPicture(shared);
    c_.lblNo.SetCaption(std::to_wstring(c_.lstFile.ListIndex() + 1) + L"/" +
                        std::to_wstring(c_.lstFile.ListCount()));
    c_.lblXYSize.SetCaption(SizeText(shared->Width(), shared->Height()));
}

} // namespace varonel
