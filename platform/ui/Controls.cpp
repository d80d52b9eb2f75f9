#include "platform/ui/Controls.h"

namespace varonel::ui {
namespace {

Backend& NativeOf(Parent parent) {
    return parent.form.App().Native();
}

FormPeer& FormPeerOf(Parent parent) {
    return PeerAccess::Of(parent.form);
}

} // namespace

// ---- Label

Label::Label(Parent parent)
    : Control(parent), peer_(NativeOf(parent).CreateLabel(FormPeerOf(parent), *this)) {
    Attach(*peer_);
}

void Label::SetCaption(std::wstring caption) {
    caption_ = std::move(caption);
    peer_->SetText(caption_);
    Fit();
}

void Label::SetAutoSize(bool autoSize) {
    autoSize_ = autoSize;
    Fit();
}

void Label::SetForeColour(Rgb colour) {
    colour_ = colour;
    peer_->SetForeColour(colour_);
}

void Label::SetUnderline(bool underline) {
    underline_ = underline;
    peer_->SetUnderline(underline);
    Fit();
}

void Label::SetPointer(MousePointer pointer) {
    pointer_ = pointer;
    peer_->SetPointer(pointer);
}

void Label::Fit() {
    if (autoSize_)
        SetPixelSize(peer_->MeasureText(caption_));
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

Button::Button(Parent parent)
    : Control(parent), peer_(NativeOf(parent).CreateControl(FormPeerOf(parent),
                                                            {.Kind = ControlKind::Button}, *this)) {
    Attach(*peer_);
}

void Button::SetCaption(std::wstring caption) {
    caption_ = std::move(caption);
    peer_->SetText(caption_);
}

void Button::UserClicked() {
    Owner().Deliver([this] { Invoke(OnClick); });
}

// ---- Option button

OptionButton::OptionButton(Parent parent, OptionLook look)
    : Control(parent),
      peer_(NativeOf(parent).CreateControl(
          FormPeerOf(parent),
          {.Kind = ControlKind::OptionButton, .PushLike = look == OptionLook::PushButton}, *this)) {
    Attach(*peer_);
}

void OptionButton::SetCaption(std::wstring caption) {
    caption_ = std::move(caption);
    peer_->SetText(caption_);
}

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
    peer_->SetChecked(value);
}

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
    if (value_ || !Owner().TakesEvents())
        return;
    Select();
    Owner().Deliver([this] { Invoke(OnClick); });
}

// ---- Check box

CheckBox::CheckBox(Parent parent)
    : Control(parent), peer_(NativeOf(parent).CreateControl(
                           FormPeerOf(parent), {.Kind = ControlKind::CheckBox}, *this)) {
    Attach(*peer_);
}

void CheckBox::SetCaption(std::wstring caption) {
    caption_ = std::move(caption);
    peer_->SetText(caption_);
}

void CheckBox::SetValue(bool checked) {
    value_ = checked;
    peer_->SetChecked(checked);
    Invoke(OnClick);
}

void CheckBox::UserClicked() {
    if (!Owner().TakesEvents())
        return;
    value_ = !value_;
    peer_->SetChecked(value_);
    Owner().Deliver([this] { Invoke(OnClick); });
}

// ---- Text box

TextBox::TextBox(Parent parent, int maxLength, TextAlign align)
    : Control(parent),
      peer_(NativeOf(parent).CreateControl(FormPeerOf(parent),
                                           {.Kind = ControlKind::TextBox,
                                            .RightAligned = align == TextAlign::Right,
                                            .MaxLength = maxLength},
                                           *this)),
      maxLength_(maxLength) {
    Attach(*peer_);
}

void TextBox::SetText(std::wstring text) {
    text_ = std::move(text);
    peer_->SetText(text_);
}

void TextBox::FocusChanged(bool has) {
    Owner().Deliver([this, has] { Invoke(has ? OnGotFocus : OnLostFocus); });
}

// ---- Combo box

ComboBox::ComboBox(Parent parent)
    : Control(parent), peer_(NativeOf(parent).CreateList(FormPeerOf(parent),
                                                         {.Kind = ControlKind::ComboBox}, *this)) {
    Attach(*peer_);
}

int ComboBox::AddItem(std::wstring text) {
    return AddItem(std::move(text), ListCount());
}

int ComboBox::AddItem(std::wstring text, int index) {
    if (index < 0 || index > ListCount())
        return -1;
    peer_->Insert(index, text);
    items_.insert(items_.begin() + index, std::move(text));
    if (index_ >= index)
        ++index_;
    return index;
}

void ComboBox::RemoveItem(int index) {
    if (index < 0 || index >= ListCount())
        return;
    items_.erase(items_.begin() + index);
    peer_->Remove(index);
    if (index == index_)
        index_ = -1;
    else if (index < index_)
        --index_;
}

void ComboBox::Clear() {
    items_.clear();
    index_ = -1;
    peer_->Clear();
}

const std::wstring& ComboBox::List(int index) const {
    static const std::wstring none;
    return index >= 0 && index < ListCount() ? items_[static_cast<std::size_t>(index)] : none;
}

void ComboBox::SetListIndex(int index) {
    if (index < -1 || index >= ListCount())
        return;
    index_ = index;
    peer_->SetCurrent(index);
    Invoke(OnClick);
}

void ComboBox::UserMadeCurrent(int index) {
    if (index < -1 || index >= ListCount())
        return;
    index_ = index;
    Owner().Deliver([this] { Invoke(OnClick); });
}

} // namespace varonel::ui
