#pragma once
// The forms toolkit without an OS: every native object is a record the tests can read, and
// the tests play the user, the clock and the system (clicks, typing, focus, drops, ticks, tray
// mouse events, the close box, resizing, a DPI change, a display change, the end of the
// session, the shell restarting).

#include "platform/ui/Toolkit.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace varonel {

class MemoryBackend;
class MemoryControl;

class MemoryForm final : public ui::FormPeer {
public:
    MemoryForm(MemoryBackend& backend, ui::FormEvents& events, ui::FormStyle style);
    ~MemoryForm() override;

    ui::FormStyle Style() const { return style_; }
    bool Exists() const { return exists_; }
    bool Visible() const { return visible_; }
    bool Enabled() const { return enabled_; }
    const MemoryForm* Owner() const { return owner_; }
    bool AcceptsDrops() const { return drops_; }
    int Refreshes() const { return refreshes_; }
    const std::wstring& Caption() const { return caption_; }
    MemoryControl* Focused() const { return focused_; }
    // The controls made on this form that still exist as objects, in the order they were made.
    const std::vector<MemoryControl*>& Controls() const { return controls_; }

    // The user presses the close box.
    void Close();
    // Windows ends the session: the query is answered yes, then the session ends.
    void EndSession();
    // The user drags the border to this outer size, in pixels; as the system does, the drag
    // stops at the smallest size the window allows.
    void ResizeByUser(int width, int height);
    void Minimize();
    // The maximise button of a sizable window: the window covers the screen, its border
    // beyond the screen's edges.
    void Maximize();
    // Back from minimised, or else from maximised to the size it had before.
    void Restore();
    ui::PixelSize MinimumSize() const { return minimum_; }
    // The window moves to a display of `dpi`; it is scaled as the system suggests.
    void ChangeDpi(int dpi);
    // The system reports a change of the display to this window.
    void DisplayChanged();
    // The shell drops files on the window; only one that accepts drops gets them.
    void Drop(const std::vector<std::wstring>& paths);

    void SetCaption(const std::wstring& caption) override { caption_ = caption; }
    void SetVisible(bool visible) override { visible_ = exists_ && visible; }
    void SetEnabled(bool enabled) override { enabled_ = enabled; }
    void SetOwner(ui::FormPeer* owner) override;
    ui::PixelRect Bounds() const override { return bounds_; }
    void SetBounds(const ui::PixelRect& bounds) override;
    ui::PixelSize ClientSize() const override;
    ui::PixelSize Screen() const override;
    int Dpi() const override { return dpi_; }
    bool Minimized() const override { return minimized_; }
    bool Maximized() const override { return maximized_; }
    void SetMinimumSize(const ui::PixelSize& size) override { minimum_ = size; }
    void AcceptDrops() override { drops_ = exists_; }
    void Refresh() override { ++refreshes_; }
    void Release() override;

private:
    friend class MemoryControl;
    // The border and caption: what the outer size has beyond the client area.
    ui::PixelSize Frame() const;
    // No window is smaller than its border and caption, nor than its smallest size.
    ui::PixelSize Smallest() const;
    void MoveFocus(MemoryControl* to);

    MemoryBackend& backend_;
    ui::FormEvents& events_;
    ui::FormStyle style_;
    std::wstring caption_;
    ui::PixelRect bounds_{0, 0, 320, 240};
    ui::PixelRect normal_; // while maximised: the bounds to restore
    ui::PixelSize minimum_;
    const MemoryForm* owner_ = nullptr;
    MemoryControl* focused_ = nullptr;
    std::vector<MemoryControl*> controls_;
    int dpi_ = ui::DefaultDpi;
    int refreshes_ = 0;
    bool visible_ = false;
    bool enabled_ = true;
    bool minimized_ = false;
    bool maximized_ = false;
    bool drops_ = false;
    bool exists_ = true;
};

// One record for every kind of control; each kind uses the parts it has.
class MemoryControl final : public ui::ControlPeer,
                            public ui::LabelPeer,
                            public ui::ListPeer,
                            public ui::PicturePeer {
public:
    MemoryControl(MemoryForm& form, const ui::ControlDesign& design, ui::ControlEvents& events);
    ~MemoryControl() override;

    const ui::ControlDesign& Design() const { return design_; }
    bool Exists() const { return exists_; }
    ui::PixelRect Bounds() const { return bounds_; }
    bool Visible() const { return visible_; }
    bool Enabled() const { return enabled_; }
    const std::wstring& Text() const { return text_; }
    bool Checked() const { return checked_; }
    bool Focused() const { return form_.focused_ == this; }
    bool AcceptsDrops() const { return drops_; }
    // Labels.
    std::optional<Rgb> ForeColour() const { return colour_; }
    bool Underline() const { return underline_; }
    ui::MousePointer Pointer() const { return pointer_; }
    // What the label shows: its text on one line from the left edge in the stand-in font of
    // MeasureText, cut at the label's edges. For each pixel of its bounds, row by row, the
    // character drawn there, or 0.
    std::vector<wchar_t> Painted() const;
    // Lists and combo boxes.
    const std::vector<std::wstring>& Items() const { return items_; }
    int Current() const { return current_; }
    const std::vector<bool>& Selection() const { return selected_; }
    bool Redrawing() const { return redraw_; }
    // How often the list was painted for its entries: after each change while it redraws, and
    // once when redrawing is switched on again.
    int Paints() const { return paints_; }
    int Reserved() const { return reserved_; }
    // Image and picture boxes.
    const std::shared_ptr<const Image>& Picture() const { return picture_; }

    // The user, on an existing, visible and enabled control of an enabled form.
    // Clicks a button, option button, check box or label.
    void Click();
    void DoubleClick();
    // Clicks entry `index` of a list or chooses it in a combo box. In an extended list, Ctrl
    // toggles the entry, Shift selects the range from the last plain or Ctrl click.
    struct Keys {
        bool Ctrl = false;
        bool Shift = false;
    };
    void ClickEntry(int index, Keys keys);
    void ClickEntry(int index) { ClickEntry(index, {}); }
    // Replaces the text of a text box as the user's typing would, cut to its maximum length.
    void Type(const std::wstring& text);
    // Gives the control the focus (the previous holder loses it).
    void Focus();
    // The shell drops files on the control; only one that accepts drops gets them.
    void Drop(const std::vector<std::wstring>& paths);

    ui::ControlPeer& Common() override { return *this; }

    void SetBounds(const ui::PixelRect& bounds) override { bounds_ = bounds; }
    void SetVisible(bool visible) override { visible_ = visible; }
    void SetEnabled(bool enabled) override { enabled_ = enabled; }
    void SetText(const std::wstring& text) override { text_ = text; }
    void SetChecked(bool checked) override { checked_ = checked; }
    void SetFocus() override;
    void AcceptDrops() override { drops_ = exists_; }
    void Release() override;

    void SetForeColour(std::optional<Rgb> colour) override { colour_ = colour; }
    void SetUnderline(bool underline) override { underline_ = underline; }
    void SetPointer(ui::MousePointer pointer) override { pointer_ = pointer; }
    // A stand-in for a 9-point gothic font: 6 pixels for a character of the ASCII range, 12
    // for any other, 12 pixels high, at 96 DPI; scaled with the form's DPI.
    ui::PixelSize MeasureText(const std::wstring& text) override;

    void Insert(int index, const std::wstring& text) override;
    void Remove(int index) override;
    void Clear() override;
    void SetCurrent(int index) override { current_ = index; }
    void SetSelected(int index, bool selected) override;
    void SetRedraw(bool redraw) override;
    void Reserve(int count, int) override { reserved_ += count; }

    void SetPicture(std::shared_ptr<const Image> picture) override { picture_ = picture; }

private:
    friend class MemoryForm;
    bool Interactive() const;
    void EntriesChanged();

    MemoryForm& form_;
    ui::ControlDesign design_;
    ui::ControlEvents& events_;
    ui::PixelRect bounds_;
    std::wstring text_;
    std::optional<Rgb> colour_;
    ui::MousePointer pointer_ = ui::MousePointer::Default;
    std::vector<std::wstring> items_;
    std::vector<bool> selected_;
    std::shared_ptr<const Image> picture_;
    int current_ = -1;
    int anchor_ = 0;
    int reserved_ = 0;
    int paints_ = 0;
    bool visible_ = true;
    bool enabled_ = true;
    bool checked_ = false;
    bool underline_ = false;
    bool redraw_ = true;
    bool drops_ = false;
    bool exists_ = true;
};

class MemoryMenu final : public ui::MenuPeer {
public:
    const std::vector<ui::MenuItemLook>& Items() const { return items_; }
    bool Exists() const { return exists_; }
    bool Open() const { return open_; }
    int PopupsShown() const { return popups_; }
    // The user chooses item `index` in the next popup; without this the user closes it.
    void PickOnNextPopup(int index) { pick_ = index; }
    // Runs while the next popup is open: the events that the menu's own loop handles.
    void WhileNextPopupOpen(std::function<void()> action) { whileOpen_ = std::move(action); }

    void Append(const ui::MenuItemLook& look) override;
    void Update(int index, const ui::MenuItemLook& look) override;
    std::optional<int> ShowPopup() override;
    void Release() override { exists_ = false; }

private:
    std::vector<ui::MenuItemLook> items_;
    std::optional<int> pick_;
    std::function<void()> whileOpen_;
    int popups_ = 0;
    bool open_ = false;
    bool exists_ = true;
};

class MemoryTimer final : public ui::TimerPeer {
public:
    MemoryTimer(MemoryBackend& backend, ui::TimerEvents& events);
    ~MemoryTimer() override;

    int Interval() const { return interval_; }
    bool Running() const { return exists_ && interval_ > 0; }
    // One tick comes due now, whatever the clock says; nothing when the timer is stopped.
    void Tick();

    void SetInterval(int milliseconds) override;
    void Release() override { exists_ = false; }

private:
    friend class MemoryBackend;
    MemoryBackend& backend_;
    ui::TimerEvents& events_;
    int interval_ = 0;
    long long due_ = 0;
    bool exists_ = true;
};

class MemoryTrayIcon final : public ui::TrayIconPeer {
public:
    MemoryTrayIcon(MemoryBackend& backend, ui::TrayIconEvents& events);
    ~MemoryTrayIcon() override;

    bool Shown() const { return shown_; }
    const std::wstring& Tip() const { return tip_; }
    int Adds() const { return adds_; }
    // A mouse event on the icon; only a shown icon can get one.
    void Mouse(ui::TrayMouse event);

    bool Add(const std::wstring& tip) override;
    bool Remove() override;
    void Release() override { exists_ = false; }

private:
    friend class MemoryBackend;
    MemoryBackend& backend_;
    ui::TrayIconEvents& events_;
    std::wstring tip_;
    int adds_ = 0;
    bool shown_ = false;
    bool exists_ = true;
};

class MemoryBackend final : public ui::Backend {
public:
    // False: there is no notification area (the shell has not started): adds are refused.
    bool NotificationArea = true;
    // The primary display in pixels.
    ui::PixelSize Screen{1024, 768};
    // The frame of a sizable window at 96 dots per inch (both borders, and the caption with
    // them), as the system's theme draws it.
    ui::PixelSize SizableFrame{8, 27};

    // Every existing form is told that the session ends, in the order they were made.
    void EndSession();
    // The display takes this size (or another primary monitor): every existing form is told,
    // in the order they were made.
    void ChangeDisplay(ui::PixelSize screen);
    // The shell restarts: every icon is gone, the area is back and the windows are told.
    void RecreateNotificationArea() {
        DropAllIcons();
        AnnounceNotificationArea();
    }
    // The two halves of that: the shell loses every icon; the new area is announced.
    void DropAllIcons();
    void AnnounceNotificationArea();
    // Queues an event for the loop; the loop handles queued events in order.
    void Post(std::function<void()> event) { posted_.push_back(std::move(event)); }
    // Lets time pass: each running timer ticks whenever a full interval has gone by.
    void LetTimeRun(int milliseconds);
    // Every form this backend made, in the order made, null where the form is gone: how the
    // tests find a window that the program makes as a local and shows modally.
    const std::vector<MemoryForm*>& Forms() const { return forms_; }
    // How often the loop was asked to end.
    int QuitRequests() const { return quitRequests_; }
    // Whether the hourglass is shown, and how often it was switched on.
    bool WaitPointerShown() const { return waiting_; }
    int WaitPointerTimes() const { return waitTimes_; }

    std::unique_ptr<ui::FormPeer> CreateForm(ui::FormEvents& events, ui::FormStyle style) override;
    std::unique_ptr<ui::ControlPeer> CreateControl(ui::FormPeer& owner,
                                                   const ui::ControlDesign& design,
                                                   ui::ControlEvents& events) override;
    std::unique_ptr<ui::LabelPeer> CreateLabel(ui::FormPeer& owner,
                                               ui::ControlEvents& events) override;
    std::unique_ptr<ui::ListPeer> CreateList(ui::FormPeer& owner, const ui::ControlDesign& design,
                                             ui::ControlEvents& events) override;
    std::unique_ptr<ui::PicturePeer> CreatePicture(ui::FormPeer& owner,
                                                   const ui::ControlDesign& design,
                                                   ui::ControlEvents& events) override;
    std::unique_ptr<ui::MenuPeer> CreateMenu(ui::FormPeer& owner) override;
    std::unique_ptr<ui::TimerPeer> CreateTimer(ui::FormPeer& owner,
                                               ui::TimerEvents& events) override;
    std::unique_ptr<ui::TrayIconPeer> CreateTrayIcon(ui::FormPeer& owner,
                                                     ui::TrayIconEvents& events) override;
    // Handles the queued events; returns true once a quit request is taken (only when nothing
    // is queued any more, as on Windows), false when the queue runs dry without one.
    bool RunLoop() override;
    // Handles queued events until `done`; false when a quit request is pending or the queue
    // runs dry first.
    bool RunModal(const std::function<bool()>& done) override;
    void Quit() override;

    void SetWaitPointer(bool waiting) override;
    // The stand-in for the platform's collation: UTF-16 code units compared in order, with the
    // letters A to Z and their full-width forms taken as lower case. It agrees with Windows on
    // letters, digits and Japanese text of one script, not on punctuation against letters.
    int Collate(std::wstring_view a, std::wstring_view b) override;
    // The folded text in UTF-8, whose byte order is that of its characters.
    bool AppendSortKey(std::wstring_view text, std::string& keys) override;
    // A square filled with one colour.
    std::shared_ptr<const Image> ProgramIcon(int pixels) override;

private:
    friend class MemoryForm;
    friend class MemoryTimer;
    friend class MemoryTrayIcon;

    std::vector<MemoryForm*> forms_; // null where destroyed
    std::vector<MemoryTimer*> timers_;
    std::vector<MemoryTrayIcon*> trays_;
    std::deque<std::function<void()>> posted_;
    long long now_ = 0;
    bool quit_ = false;
    int quitRequests_ = 0;
    bool waiting_ = false;
    int waitTimes_ = 0;
};

// The native side of a model object, for the tests.
MemoryForm& NativeOf(ui::Form& form);
MemoryControl& NativeOf(ui::Control& control);
MemoryMenu& NativeOf(ui::Menu& menu);
MemoryTimer& NativeOf(ui::Timer& timer);
MemoryTrayIcon& NativeOf(ui::TrayIcon& tray);

} // namespace varonel
