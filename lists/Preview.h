#pragma once
// The preview beside a picture list: the current entry's picture stretched into a square, its
// position in the list and its size in pixels, and the picture for the full-size viewer. The
// square is small beside today's photos, so a JPEG is decoded only as large as the square needs
// (an eighth of its size, say), and the viewer decodes it at its own size when it opens.

#include "pictures/Picture.h"
#include "platform/Desktop.h"
#include "platform/Files.h"
#include "platform/Pictures.h"
#include "platform/ui/Toolkit.h"

#include <memory>
#include <string>

namespace varonel {

// What the preview uses of the program: the files, the pictures and the desktop, whose
// background colour shows through a transparent picture.
struct PreviewInputs {
    Files& files;
    Pictures& pictures;
    Desktop& desktop;
};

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
    Preview(PreviewInputs inputs, PreviewControls controls) : in_(inputs), c_(controls) {}

    // Shows the current entry of lstPath, a transparent picture over the desktop's background
    // colour (the viewer too). A file that is gone, or cannot be decoded, clears the picture;
    // the labels and the hidden picture keep what they showed. The size label gives the upright
    // picture's own size, however large it was decoded.
    void ShowPreview();
    // Empties the stretched picture only.
    void ClearPicture() { c_.imgImage.Clear(); }
    bool ShowsPicture() const { return c_.imgImage.HasPicture(); }

    // The shown picture at its own size, for the viewer: the one the preview holds when it was
    // decoded at that size, else the file decoded afresh. Nothing when no picture is shown or
    // the file no longer decodes to a picture of that size.
    std::shared_ptr<const Image> PictureAtOwnSize();

private:
    // The picture at `path`, to be drawn over the desktop's background colour.
    std::optional<Picture> OpenShown(const std::wstring& path);

    PreviewInputs in_;
    PreviewControls c_;
    std::wstring shownPath_;
    PictureSize shownSize_;
};

// The square and its two labels where both list windows place them inside their preview frame,
// the labels showing what an empty list shows.
void LayOutPreview(ui::ImageBox& imgImage, ui::Label& lblNo, ui::Label& lblXYSize);

// "X=1024 Y=768"
std::wstring SizeText(int width, int height);

} // namespace varonel
