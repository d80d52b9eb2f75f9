#include "platform/ui/PictureControls.h"

namespace varonel::ui {

ImageBox::ImageBox(Parent parent, bool border)
    : Control(parent),
      peer_(parent.form.App().Native().CreatePicture(
          PeerAccess::Of(parent.form), {.Kind = ControlKind::ImageBox, .Border = border}, *this)) {
    Attach(*peer_);
}

void ImageBox::SetPicture(std::shared_ptr<const Image> picture) {
    picture_ = std::move(picture);
    peer_->SetPicture(picture_);
}

void ImageBox::UserDoubleClicked() {
    Owner().Deliver([this] { Invoke(OnDblClick); });
}

PictureBox::PictureBox(Parent parent, bool border)
    : Control(parent),
      peer_(parent.form.App().Native().CreatePicture(
          PeerAccess::Of(parent.form), {.Kind = ControlKind::PictureBox, .Border = border}, *this)),
      border_(border) {
    Attach(*peer_);
}

void PictureBox::SetPicture(std::shared_ptr<const Image> picture) {
    picture_ = std::move(picture);
    peer_->SetPicture(picture_);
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
