/*
 * Hands pictures to the native peers and passes double clicks through the owning form to the
 * handlers. A PictureBox also sizes itself to its picture, whose pixels may come later: Picture()
 * fetches them on first use.
 */
#include "platform/ui/PictureControls.h"

#include <utility>

namespace varonel::ui {

ImageBox::ImageBox(Parent parent, bool border)
    : ControlOf(parent, {.Kind = ControlKind::ImageBox, .Border = border}) {}

void ImageBox::SetPicture(std::shared_ptr<const Image> picture) {
    picture_ = std::move(picture);
    Native().SetPicture(picture_);
}

void ImageBox::UserDoubleClicked() {
    Owner().Deliver([this] { Invoke(OnDblClick); });
}

PictureBox::PictureBox(Parent parent, bool border)
    : ControlOf(parent, {.Kind = ControlKind::PictureBox, .Border = border}), border_(border) {}

void PictureBox::SetPicture(std::shared_ptr<const Image> picture) {
    // A fetch still pending from an earlier call would otherwise replace this picture at the next
    // Picture().
    coming_ = nullptr;
    picture_ = std::move(picture);
    size_ = picture_ ? picture_->Size() : PictureSize{};
    Native().SetPicture(picture_);
    Fit();
}

void PictureBox::SetPicture(PictureSize size,
                            std::function<std::shared_ptr<const Image>()> pixels) {
    picture_ = nullptr;
    size_ = size;
    coming_ = std::move(pixels);
    Fit();
    // The box is the peer's owner, and outlives it.
    Native().SetComingPicture([this] { return Picture(); });
}

const std::shared_ptr<const Image>& PictureBox::Picture() const {
    // Emptied before the call, so each function runs at most once, even when it returns null.
    if (auto pixels = std::exchange(coming_, nullptr))
        picture_ = pixels();
    return picture_;
}

void PictureBox::Fit() {
    if (size_.Width == 0 && size_.Height == 0) {
        Place();
        return;
    }
    // One pixel on each side: a bordered 100 by 50 picture makes a 102 by 52 box.
    const int frame = border_ ? 2 : 0;
    SetPixelSize({size_.Width + frame, size_.Height + frame});
}

void PictureBox::UserDoubleClicked() {
    Owner().Deliver([this] { Invoke(OnDblClick); });
}

} // namespace varonel::ui
