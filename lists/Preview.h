#pragma once
// The preview beside a picture list: the current entry's picture stretched into a square, its
// position in the list and its size in pixels, and the picture at its own size (hidden) for
// the full-size viewer.

#include "core/AppState.h"
#include "platform/ui/Toolkit.h"

namespace varonel {

struct PreviewControls {
    ui::ImageBox& imgImage;
    ui::Label& lblNo;
    ui::Label& lblXYSize;
    ui::PictureBox& picImage;
    ui::ListBox& lstFile;
    ui::ListBox& lstPath;
};

class Preview {
public:
    Preview(App& app, PreviewControls controls) : app_(app), c_(controls) {}

    // Shows the current entry of lstPath, a transparent picture over the desktop's background
    // colour. A file that is gone, or cannot be decoded, clears the picture; the labels and the
    // hidden picture keep what they showed.
    void ShowPreview();
    // Empties the stretched picture only.
    void ClearPicture() { c_.imgImage.Clear(); }
    bool ShowsPicture() const { return c_.imgImage.HasPicture(); }

private:
    App& app_;
    PreviewControls c_;
};

// "X=1024 Y=768"
std::wstring SizeText(int width, int height);

} // namespace varonel
