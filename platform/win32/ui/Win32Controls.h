#pragma once
// The controls of a form on real Win32: the system's STATIC, BUTTON, EDIT, LISTBOX and
// COMBOBOX windows as children of the form's window, and a window of our own that paints a
// picture. Every control uses the backend's font for the form's DPI.

#include "platform/win32/ui/Win32Ui.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace varonel::win32 {

// What every control window does; the kinds add their own parts and their peer interface,
// whose common part is this.
class Win32Control : public ui::ControlPeer {
public:
    Win32Control(Win32Form& owner, const ui::ControlDesign& design, ui::ControlEvents& events);
    ~Win32Control() override;
    Win32Control(const Win32Control&) = delete;
    Win32Control& operator=(const Win32Control&) = delete;

    HWND Handle() const { return window_.Get(); }
    const ui::ControlDesign& Design() const { return design_; }
    IDropTarget* DropTargetForTests() const;

    // A WM_COMMAND notification from the window.
    virtual void Command(WORD code);
    // The form's DPI changed: the font of the new DPI.
    virtual void ApplyFont();
    // WM_CTLCOLORSTATIC: a colour of its own, or nothing for the system's.
    virtual std::optional<COLORREF> TextColour() const { return std::nullopt; }
    // WM_SETCURSOR over the control: a pointer of its own, or null for the system's.
    virtual HCURSOR Pointer() const { return nullptr; }

    void SetBounds(const ui::PixelRect& bounds) override;
    void SetVisible(bool visible) override;
    void SetEnabled(bool enabled) override;
    void SetText(const std::wstring& text) override;
    void SetChecked(bool checked) override;
    void SetFocus() override;
    void AcceptDrops() override;
    void Release() override;

protected:
    // Sends with the notifications that it causes marked as the program's own.
    LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam);
    bool Quiet() const { return quiet_; }
    ui::ControlEvents& Events() const { return events_; }
    Win32Form& Form() const { return owner_; }

private:
    Win32Form& owner_;
    ui::ControlDesign design_;
    ui::ControlEvents& events_;
    WindowHandle window_;
    ComPtr<DropTarget> drop_;
    int id_;
    bool quiet_ = false;
};

class Win32Label final : public Win32Control, public ui::LabelPeer {
public:
    Win32Label(Win32Form& owner, ui::ControlEvents& events);

    ui::ControlPeer& Common() override { return *this; }

    void Command(WORD code) override;
    void ApplyFont() override;
    std::optional<COLORREF> TextColour() const override { return colour_; }
    HCURSOR Pointer() const override;

    void SetBounds(const ui::PixelRect& bounds) override;
    void SetForeColour(std::optional<Rgb> colour) override;
    void SetUnderline(bool underline) override;
    void SetPointer(ui::MousePointer pointer) override { pointer_ = pointer; }
    ui::PixelSize MeasureText(const std::wstring& text) override;

private:
    std::optional<COLORREF> colour_;
    ui::MousePointer pointer_ = ui::MousePointer::Default;
    bool underline_ = false;
};

// LISTBOX and COMBOBOX (drop-down list) windows.
class Win32List final : public Win32Control, public ui::ListPeer {
public:
    Win32List(Win32Form& owner, const ui::ControlDesign& design, ui::ControlEvents& events);

    ui::ControlPeer& Common() override { return *this; }

    void Command(WORD code) override;

    void SetBounds(const ui::PixelRect& bounds) override;
    void Insert(int index, const std::wstring& text) override;
    void Remove(int index) override;
    void Clear() override;
    void SetCurrent(int index) override;
    void SetSelected(int index, bool selected) override;
    void SetRedraw(bool redraw) override;
    void Reserve(int count, int characters) override;
    void SetVisible(bool visible) override;
    void HoldWhileHidden() override;

private:
    // What a hidden list box holds while its native list stays empty: the entries, their
    // selection (in an extended list) and the current entry, following every change as the
    // native list would.
    struct Held {
        std::vector<std::wstring> texts;
        std::vector<bool> selected;
        int current = -1;
    };

    bool Combo() const { return Design().Kind == ui::ControlKind::ComboBox; }
    bool Extended() const { return Design().List == ui::ListStyle::Extended; }
    void ReportSelection();
    // A holding list box that is hidden and empty keeps its entries itself from then on;
    // shown, the native list gets them in one go.
    void HoldIfHiddenAndEmpty();
    void FillHeld();

    bool holds_ = false;
    bool shown_ = true;
    bool redraw_ = true;
    std::optional<Held> held_;
};

// Image boxes (the picture stretched to the box) and picture boxes (at its own size).
class Win32Picture final : public Win32Control, public ui::PicturePeer {
public:
    Win32Picture(Win32Form& owner, const ui::ControlDesign& design, ui::ControlEvents& events);

    ui::ControlPeer& Common() override { return *this; }

    static void RegisterClass();
    void SetPicture(std::shared_ptr<const Image> picture) override;
    // Taken at the first painting, so that the window is made and shown meanwhile.
    void SetComingPicture(std::function<std::shared_ptr<const Image>()> take) override;

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam,
                                      LPARAM lParam) noexcept;
    void Paint(HDC dc, const RECT& invalid);
    void PaintAtOwnSize(HDC dc, const RECT& invalid) const;
    static BITMAPINFO InfoOf(int width, int rows);

    std::shared_ptr<const Image> picture_;
    std::function<std::shared_ptr<const Image>()> coming_;
};

} // namespace varonel::win32
