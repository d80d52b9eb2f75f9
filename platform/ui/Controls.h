#pragma once
// The simple controls: labels, buttons, option buttons, check boxes and text boxes. List boxes
// and drop-down lists are in ListBox.h, image and picture boxes in PictureControls.h.

#include "platform/ui/Control.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace varonel::ui {

// A control that shows a caption: labels, buttons, option buttons and check boxes. Setting the
// caption runs nothing.
template <typename Peer>
class CaptionedControl : public ControlOf<Peer> {
public:
    const std::wstring& Caption() const { return caption_; }
    void SetCaption(std::wstring caption) {
        caption_ = std::move(caption);
        CaptionChanging();
        this->Common().SetText(caption_);
    }

protected:
    using ControlOf<Peer>::ControlOf;
    // Caption() is the new caption, which the native control does not show yet.
    virtual void CaptionChanging() {}

private:
    std::wstring caption_;
};

class Label final : public CaptionedControl<LabelPeer> {
public:
    explicit Label(Parent parent);

    // Runs when the user clicks the label.
    std::function<void()> OnClick;

    // While on, Width and Height are those of the caption as one line in the label's font
    // (at the form's DPI), from the moment it is set and after every change of the caption.
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool autoSize);
    // Nothing: the system's window text colour.
    std::optional<Rgb> ForeColour() const { return colour_; }
    void SetForeColour(Rgb colour);
    bool Underline() const { return underline_; }
    void SetUnderline(bool underline);
    // The mouse pointer over the label.
    MousePointer Pointer() const { return pointer_; }
    void SetPointer(MousePointer pointer);

private:
    void UserClicked() override;
    // The new size first: text given to a label of the old size would be laid out and drawn
    // in that size.
    void CaptionChanging() override { Fit(); }
    void Relayout() override;
    void Fit();

    std::optional<Rgb> colour_;
    MousePointer pointer_ = MousePointer::Default;
    bool autoSize_ = false;
    bool underline_ = false;
};

// A push button; one without a caption is a plain small button.
class Button final : public CaptionedControl<ControlPeer> {
public:
    explicit Button(Parent parent);

    // Runs when the user presses the button (mouse, or Space while it has the focus).
    std::function<void()> OnClick;

private:
    void UserClicked() override;
};

enum class OptionLook { Round, PushButton };

// Option buttons in the same container (the same frame, or the form outside any frame) are
// one group: at most one of them is selected.
class OptionButton final : public CaptionedControl<ControlPeer> {
public:
    explicit OptionButton(Parent parent, OptionLook look = OptionLook::Round);

    // Runs when the button becomes selected by the user, and at once inside SetValue(true),
    // also when it was selected already. A user's click on the selected button runs nothing.
    std::function<void()> OnClick;

    bool Value() const { return value_; }
    // True selects this button and clears the others of its group, then runs Click. False
    // clears it and runs nothing.
    void SetValue(bool value);

private:
    void UserClicked() override;
    void Select();
    void Mark(bool value);

    bool value_ = false;
};

class CheckBox final : public CaptionedControl<ControlPeer> {
public:
    explicit CheckBox(Parent parent);

    // Runs when the user toggles the box, and at once inside SetValue, also when the value
    // does not change.
    std::function<void()> OnClick;

    bool Value() const { return value_; }
    void SetValue(bool checked);

private:
    void UserClicked() override;

    bool value_ = false;
};

enum class TextAlign { Left, Right };

// A one-line text box.
class TextBox final : public ControlOf<ControlPeer> {
public:
    // `maxLength`: how many characters the user can type; 0 for the system's limit.
    explicit TextBox(Parent parent, int maxLength = 0, TextAlign align = TextAlign::Left);

    // The focus arriving and leaving, whether the user or SetFocus moved it.
    std::function<void()> OnGotFocus;
    std::function<void()> OnLostFocus;

    // What the box shows, typed or set. Setting it runs nothing and is not cut to MaxLength.
    const std::wstring& Text() const { return text_; }
    void SetText(std::wstring text);
    int MaxLength() const { return maxLength_; }

private:
    void UserEditedText(const std::wstring& text) override { text_ = text; }
    void FocusChanged(bool has) override;

    std::wstring text_;
    int maxLength_;
};

} // namespace varonel::ui
