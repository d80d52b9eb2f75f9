#include "lists/Preview.h"

#include "core/Wallpaper.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <utility>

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
    std::optional<Picture> picture;
    if (!ahead_ || !ahead_->TakePicture(path, picture))
        picture = in_.pictures.Open(path);
    // Transparency shows the desktop's background colour, as it will on the wallpaper.
    if (picture)
        picture->SetBackground(DesktopBackground(in_.desktop));
    return picture;
}

Preview::Preview(PreviewInputs inputs, PreviewControls controls)
    : in_(inputs), c_(controls), idle_(c_.imgImage.Owner().App()) {
    idle_.OnIdle = [this] { DecodeWaiting(true); };
}

void Preview::ShowPreview() {
    const std::wstring path = c_.lstPath.Text();
    if (!in_.files.IsNormalFile(path)) {
        ClearPicture();
        return;
    }
    // The same entry made current again before it was decoded (the window's start sets it
    // twice) is neither opened nor decoded again.
    if (!pending_ || pending_->Path != path) {
        pending_.reset();
        auto picture = OpenShown(path);
        if (!picture) {
            ClearPicture();
            return;
        }
        pending_.emplace(Pending{path, std::move(*picture)});
    }
    const PictureSize size = pending_->Opened.Size();
    c_.lblNo.SetCaption(std::to_wstring(c_.lstFile.ListIndex() + 1) + L"/" +
                        std::to_wstring(c_.lstFile.ListCount()));
    c_.lblXYSize.SetCaption(SizeText(size.Width, size.Height));
    idle_.Request();
}

void Preview::DecodeWaiting(bool yielding) {
    if (!pending_)
        return;
    const ui::Form& form = c_.imgImage.Owner();
    if (!form.Loaded()) { // the window closed before it was idle
        pending_.reset();
        return;
    }
    const PictureSize box{form.TwipsToPixels(c_.imgImage.Width()),
                          form.TwipsToPixels(c_.imgImage.Height())};
    bool overtaken = false;
    const std::function<bool()> keepGoing = [this, &overtaken] {
        overtaken = idle_.InputWaiting();
        return !overtaken;
    };
    auto shown = pending_->Opened.ReadShrunk(box, yielding ? keepGoing : nullptr);
    if (overtaken) {
        // The input may make another entry current; if not, this one starts afresh.
        idle_.Request();
        return;
    }
    Pending done = std::move(*pending_);
    pending_.reset();
    if (!shown) {
        c_.imgImage.Clear();
        return;
    }
    shownPath_ = done.Path;
    shownSize_ = done.Opened.Size();
    const auto shared = std::make_shared<const Image>(std::move(*shown));
    c_.imgImage.SetPicture(shared);
    c_.picImage.SetPicture(shared);
}

void Preview::Settle() {
    if (!pending_)
        return;
    idle_.Cancel();
    DecodeWaiting(false);
}

void Preview::ClearPicture() {
    idle_.Cancel();
    pending_.reset();
    c_.imgImage.Clear();
}

bool Preview::ShowsPicture() {
    Settle();
    return c_.imgImage.HasPicture();
}

namespace {

// The viewer's pixels decoded beside the window's making: the opened picture and the memory it
// is decoded into belong to the work until it has run, and are touched only by it.
struct ViewerDecoding {
    ViewerDecoding(Picture opened, PictureRect part, std::optional<Image> whole)
        : Opened(std::move(opened)), Part(part), Whole(std::move(whole)) {}

    void Decode() {
        std::optional<Image> shown;
        if (!Whole)
            shown = Opened.Read(Part);
        else if (Opened.ReadInto(Part, *Whole))
            shown = std::move(Whole);
        try {
            if (shown)
                Shown = std::make_shared<const Image>(std::move(*shown));
        } catch (const std::bad_alloc&) {
        }
    }

    Picture Opened;
    PictureRect Part;
    std::optional<Image> Whole;
    std::shared_ptr<const Image> Shown;
    std::unique_ptr<BesideWork> Work; // last: its end waits for the work
};

} // namespace

std::optional<ViewerPicture> Preview::PictureForViewer() {
    if (!ShowsPicture() || !c_.picImage.HasPicture())
        return std::nullopt;
    const ui::PixelSize screen = c_.imgImage.Owner().ScreenPixels();
    std::shared_ptr<const Image> held = c_.picImage.Picture();
    if (held->Size() == shownSize_)
        return ViewerPicture{shownSize_, [held] { return held; }};
    // Of a picture larger than the screen, the window shows no more than a screenful from
    // its top left corner: the rest is never decoded.
    const PictureRect part{0, 0, std::min(shownSize_.Width, std::max(screen.Width, 1)),
                           std::min(shownSize_.Height, std::max(screen.Height, 1))};
    auto picture = OpenShown(shownPath_);
    if (!picture || picture->Size() != shownSize_)
        return std::nullopt;
    std::optional<Image> whole;
    if (part.Width != shownSize_.Width || part.Height != shownSize_.Height) {
        // The picture's memory comes zeroed from the system: black, and of its rows only those
        // the part is decoded into are ever touched.
        whole = Image::AllocateBlack(static_cast<std::uint64_t>(shownSize_.Width),
                                     static_cast<std::uint64_t>(shownSize_.Height));
        if (!whole)
            return std::nullopt;
    }
    auto decoding = std::make_shared<ViewerDecoding>(std::move(*picture), part, std::move(whole));
    decoding->Work = in_.files.Beside([at = decoding.get()] { at->Decode(); });
    return ViewerPicture{shownSize_, [decoding] {
                             decoding->Work->Wait();
                             return decoding->Shown;
                         }};
}

} // namespace varonel
