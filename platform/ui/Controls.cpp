/*
 * Keeps the state of the simple controls in the model and mirrors it to their native peers.
 * Selecting an option button or setting a check box from code runs OnClick directly, while a
 * user's click comes in through UserClicked and reaches the handler through the form's Deliver,
 * which drops it when the form takes no events. Labels that size themselves are measured again
 * when the caption, underline or DPI changes.
 */
#include "platform/ui/Controls.h"

namespace varonel::ui {

// ---- Label

Label::Label(Parent parent) : CaptionedControl(parent, {.Kind = ControlKind::Label}) {}

void Label::SetAutoSize(bool autoSize) {
    autoSize_ = autoSize;
    Fit();
}

void Label::SetForeColour(Rgb colour) {
    colour_ = colour;
    Native().SetForeColour(colour_);
}

void Label::SetUnderline(bool underline) {
    underline_ = underline;
    Native().SetUnderline(underline);
    // Measured after the peer has the new underline, so that the size belongs to the font now in
    // use.
    Fit();
}

void Label::SetPointer(MousePointer pointer) {
    pointer_ = pointer;
    Native().SetPointer(pointer);
}

void Label::Fit() {
    if (autoSize_)
        SetPixelSize(Native().MeasureText(Caption()));
}

void Label::Relayout() {
    if (autoSize_)
        Fit(); // the font has another size at the new DPI
    else
        Place();
}

void Label::UserClicked() {
    Owner().Deliver([this] { Invoke(OnClick); });
}

// ---- Button

Button::Button(Parent parent) : CaptionedControl(parent, {.Kind = ControlKind::Button}) {}

void Button::UserClicked() {
    Owner().Deliver([this] { Invoke(OnClick); });
}

// ---- Option button

OptionButton::OptionButton(Parent parent, OptionLook look)
    : CaptionedControl(parent, {.Kind = ControlKind::OptionButton,
                                .PushLike = look == OptionLook::PushButton}) {}

void OptionButton::SetValue(bool value) {
    if (!value) {
        Mark(false);
        return;
    }
    Select();
    Invoke(OnClick);
}

void OptionButton::Mark(bool value) {
    value_ = value;
    Native().SetChecked(value);
}

// Walks the form's components and clears the marked option buttons with the same Container(),
// which is null for those directly on the form. Mark runs no handler, so a button that loses the
// selection stays silent.
void OptionButton::Select() {
    for (Component* component : Owner().components_) {
        auto* other = dynamic_cast<OptionButton*>(component);
        if (other && other != this && other->Container() == Container() && other->value_)
            other->Mark(false);
    }
    Mark(true);
}

// The native button does not check itself: the model decides, so that the group is the
// container and not the system's idea of one.
void OptionButton::UserClicked() {
    // Checked before Select, because Deliver would drop the handler only after the selection had
    // changed.
    if (value_ || !Owner().TakesEvents())
        return;
    Select();
    Owner().Deliver([this] { Invoke(OnClick); });
}

// ---- Check box

CheckBox::CheckBox(Parent parent) : CaptionedControl(parent, {.Kind = ControlKind::CheckBox}) {}

void CheckBox::SetValue(bool checked) {
    value_ = checked;
    Native().SetChecked(checked);
    Invoke(OnClick);
}

void CheckBox::UserClicked() {
    if (!Owner().TakesEvents())
        return;
    // Toggled and passed to the peer before OnClick, so that the handler reads the new Value().
    value_ = !value_;
    Native().SetChecked(value_);
    Owner().Deliver([this] { Invoke(OnClick); });
}

// ---- Text box

TextBox::TextBox(Parent parent, int maxLength, TextAlign align)
    : ControlOf(parent, {.Kind = ControlKind::TextBox,
                         .RightAligned = align == TextAlign::Right,
                         .MaxLength = maxLength}),
      maxLength_(maxLength) {}

void TextBox::SetText(std::wstring text) {
    text_ = std::move(text);
    Native().SetText(text_);
}

void TextBox::FocusChanged(bool has) {
    Owner().Deliver([this, has] { Invoke(has ? OnGotFocus : OnLostFocus); });
}

} // namespace varonel::ui
