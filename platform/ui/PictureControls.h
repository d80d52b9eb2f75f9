#pragma once
// Controls that show a picture: an image box stretches it to the box, a picture box takes the
// picture's own size. The picture is shared, not copied: one decoded picture can be shown in
// several controls.

#include "platform/ui/Control.h"

#include <functional>
#include <memory>

namespace varonel::ui {

class ImageBox final : public ControlOf<PicturePeer> {
public:
    // `border`: a flat one-pixel line inside the box's bounds, around the picture.
    explicit ImageBox(Parent parent, bool border = true);

    std::function<void()> OnDblClick;

    // Shows the picture stretched to the box in both directions, without keeping its aspect.
    void SetPicture(std::shared_ptr<const Image> picture);
    // Shows no picture.
    void Clear() { SetPicture(nullptr); }
    bool HasPicture() const { return picture_ != nullptr; }
    const std::shared_ptr<const Image>& Picture() const { return picture_; }

private:
    void UserDoubleClicked() override;

    std::shared_ptr<const Image> picture_;
};

class PictureBox final : public ControlOf<PicturePeer> {
public:
    // `border`: a flat one-pixel line around the picture, which makes the box two pixels
    // wider and higher than the picture.
    explicit PictureBox(Parent parent, bool border = false);

    std::function<void()> OnDblClick;

    // Shows the picture at one picture pixel per screen pixel; the box takes its size (plus
    // the border). No picture leaves the box's size as it was.
    void SetPicture(std::shared_ptr<const Image> picture);
    // The same for a picture of `size` whose pixels are still being made (decoded beside the
    // window, say): the box takes the size now, and the pixels from `pixels`, which waits for
    // them, once they are first wanted: when the box is first painted, or asked for its
    // picture. Until then the window can be made and shown. No pixels leave the box showing
    // no picture, at that size.
    void SetPicture(PictureSize size, std::function<std::shared_ptr<const Image>()> pixels);
    bool HasPicture() const { return Picture() != nullptr; }
    // Waits for pixels still to come.
    const std::shared_ptr<const Image>& Picture() const;

private:
    void UserDoubleClicked() override;
    void Relayout() override { Fit(); }
    void Fit();

    mutable std::shared_ptr<const Image> picture_;
    mutable std::function<std::shared_ptr<const Image>()> coming_;
    PictureSize size_;
    bool border_;
};

} // namespace varonel::ui
