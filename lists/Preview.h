#pragma once
// The preview beside a picture list: the current entry's picture stretched into a square, its
// position in the list and its size in pixels, and the picture for the full-size viewer. The
// square is small beside today's photos, so a JPEG is decoded only as large as the square needs
// (an eighth of its size, say), and the viewer decodes what of it can show when it opens.
// The labels follow the current entry at once (the size is the headers'); the picture is decoded
// once the window waits for the user again, so that entries passed over quickly (a key held
// down) are never decoded, and a decoding that the user's next input overtakes stops at its next
// band and starts afresh for whatever entry is current then.

#include "lists/ReadAhead.h"
#include "pictures/Picture.h"
#include "platform/Desktop.h"
#include "platform/Files.h"
#include "platform/Pictures.h"
#include "platform/ui/Toolkit.h"

#include <functional>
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

// What the viewer shows: the picture's own size, and its pixels from its top left corner as far
// as they can be on the screen. Where the preview does not hold them, they are decoded beside
// the viewer's making (Files::Beside): Shown waits for them, on the window's thread; nothing
// when they could not be decoded.
struct ViewerPicture {
    PictureSize Size;
    std::function<std::shared_ptr<const Image>()> Shown;
};

class Preview {
public:
    Preview(PreviewInputs inputs, PreviewControls controls);

    // Shows the current entry of lstPath, a transparent picture over the desktop's background
    // colour (the viewer too). A file that is gone, or no picture, clears the picture; the
    // labels and the hidden picture keep what they showed. A picture's labels are set at once,
    // the size label giving the upright picture's own size, however large it is decoded; its
    // pixels follow when the window is idle (one whose pixels then cannot be decoded clears the
    // picture).
    void ShowPreview();
    // Empties the stretched picture only; a picture still to be decoded never comes.
    void ClearPicture();
    // Whether the stretched picture shows one, the current entry's decoded first if it waits.
    bool ShowsPicture();
    // Decodes the current entry's picture now if it waits for the idle window.
    void Settle();
    bool Waiting() const { return pending_.has_value(); }
    // While set, the picture opened ahead is taken instead of opening its file again.
    void UseReadAhead(ReadAhead* ahead) { ahead_ = ahead; }

    // The shown picture for the viewer on the window's screen: the part of it from its
    // top left corner that fits the screen (the whole picture when it fits), the picture the
    // preview holds when it was decoded at its own size, else decoded afresh from the file,
    // opened now and decoded beside the caller from now on. Nothing when no picture is shown
    // or the file no longer opens as a picture of that size.
    std::optional<ViewerPicture> PictureForViewer();

private:
    struct Pending {
        std::wstring Path;
        Picture Opened;
    };

    // The picture at `path`, to be drawn over the desktop's background colour.
    std::optional<Picture> OpenShown(const std::wstring& path);
    // Decodes the waiting picture; with `yielding` it stops for the user's input and is asked
    // for again.
    void DecodeWaiting(bool yielding);

    PreviewInputs in_;
    PreviewControls c_;
    ReadAhead* ahead_ = nullptr;
    ui::IdleTask idle_;
    std::optional<Pending> pending_;
    std::wstring shownPath_;
    PictureSize shownSize_;
};

// The square and its two labels where both list windows place them inside their preview frame,
// the labels showing what an empty list shows.
void LayOutPreview(ui::ImageBox& imgImage, ui::Label& lblNo, ui::Label& lblXYSize);

// "X=1024 Y=768"
std::wstring SizeText(int width, int height);

} // namespace varonel
