#include "platform/ui/PictureControls.h"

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
    picture_ = std::move(picture);
    Native().SetPicture(picture_);
    Fit();
}

void PictureBox::Fit() {
    if (!picture_) {
        Place();
        return;
    }
    const int frame = border_ ? 2 : 0;
    SetPixelSize({picture_->Width() + frame, picture_->Height() + frame});
}

void PictureBox::UserDoubleClicked() {
    Owner().Deliver([this] { Invoke(OnDblClick); });
}

} // namespace varonel::ui
