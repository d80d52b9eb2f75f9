#pragma once
// The simple controls: labels, buttons, option buttons, check boxes, text boxes and drop-down
// list combo boxes. List boxes are in ListBox.h, image and picture boxes in PictureControls.h.

#include "platform/ui/Control.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace varonel::ui {

class Label final : public Control {
public:
    explicit Label(Parent parent);

    // Runs when the user clicks the label.
    std::function<void()> OnClick;

    const std::wstring& Caption() const { return caption_; }
    void SetCaption(std::wstring caption);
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
    friend struct PeerAccess;

    void UserClicked() override;
    void Relayout() override;
    void Fit();

    std::unique_ptr<LabelPeer> peer_;
    std::wstring caption_;
    std::optional<Rgb> colour_;
    MousePointer pointer_ = MousePointer::Default;
    bool autoSize_ = false;
    bool underline_ = false;
};

// A push button; one without a caption is a plain small button.
class Button final : public Control {
public:
    explicit Button(Parent parent);

    // Runs when the user presses the button (mouse, or Space while it has the focus).
    std::function<void()> OnClick;

    const std::wstring& Caption() const { return caption_; }
    void SetCaption(std::wstring caption);

private:
    friend struct PeerAccess;

    void UserClicked() override;

    std::unique_ptr<ControlPeer> peer_;
    std::wstring caption_;
};

enum class OptionLook { Round, PushButton };

// Option buttons in the same container (the same frame, or the form outside any frame) are
// one group: at most one of them is selected.
class OptionButton final : public Control {
public:
    explicit OptionButton(Parent parent, OptionLook look = OptionLook::Round);

    // Runs when the button becomes selected by the user, and at once inside SetValue(true),
    // also when it was selected already. A user's click on the selected button runs nothing.
    std::function<void()> OnClick;

    const std::wstring& Caption() const { return caption_; }
    void SetCaption(std::wstring caption);

    bool Value() const { return value_; }
    // True selects this button and clears the others of its group, then runs Click. False
    // clears it and runs nothing.
    void SetValue(bool value);

private:
    friend struct PeerAccess;

    void UserClicked() override;
    void Select();
    void Mark(bool value);

    std::unique_ptr<ControlPeer> peer_;
    std::wstring caption_;
    bool value_ = false;
};

class CheckBox final : public Control {
public:
    explicit CheckBox(Parent parent);

    // Runs when the user toggles the box, and at once inside SetValue, also when the value
    // does not change.
    std::function<void()> OnClick;

    const std::wstring& Caption() const { return caption_; }
    void SetCaption(std::wstring caption);

    bool Value() const { return value_; }
    void SetValue(bool checked);

private:
    friend struct PeerAccess;

    void UserClicked() override;

    std::unique_ptr<ControlPeer> peer_;
    std::wstring caption_;
    bool value_ = false;
};

enum class TextAlign { Left, Right };

// A one-line text box.
class TextBox final : public Control {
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
    friend struct PeerAccess;

    void UserEditedText(const std::wstring& text) override { text_ = text; }
    void FocusChanged(bool has) override;

    std::unique_ptr<ControlPeer> peer_;
    std::wstring text_;
    int maxLength_;
};

// A drop-down list: a list of texts of which one can be chosen, no free text.
class ComboBox final : public Control {
public:
    explicit ComboBox(Parent parent);

    // Runs once when the user chooses an entry, and at once inside SetListIndex (also to the
    // same index or to -1).
    std::function<void()> OnClick;

    // Appends; or inserts before `index` (0 to ListCount, any other index is ignored). The
    // chosen entry stays chosen. Returns where the entry went, -1 when ignored.
    int AddItem(std::wstring text);
    int AddItem(std::wstring text, int index);
    // Removing the chosen entry leaves none chosen. Runs no Click.
    void RemoveItem(int index);
    void Clear();

    int ListCount() const { return static_cast<int>(items_.size()); }
    // The entry's text; empty outside 0 to ListCount - 1.
    const std::wstring& List(int index) const;
    int ListIndex() const { return index_; }
    // -1 to ListCount - 1; any other value is ignored and runs nothing.
    void SetListIndex(int index);
    // The chosen entry's text, empty when none.
    const std::wstring& Text() const { return List(index_); }

private:
    friend struct PeerAccess;

    void UserMadeCurrent(int index) override;

    std::unique_ptr<ListPeer> peer_;
    std::vector<std::wstring> items_;
    int index_ = -1;
};

} // namespace varonel::ui
