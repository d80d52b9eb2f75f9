#pragma once
// The native half of the forms toolkit. Each model object (Form, a control, Menu, Timer,
// TrayIcon) drives one peer that owns the native object; the peer reports what the user did
// through the model's events interface. A Backend creates the peers and runs the message loop.
// Two backends exist: Win32 (real windows) and memory (no OS, driven by the tests).
//
// Peers only mirror state and forward events: every rule the program relies on (Click at once,
// unload steps exactly once, re-adding the tray icon, the sorted order, twips to pixels) lives
// in the model, once for both.
//
// Programmatic changes never come back as events: a peer told to change something from code
// must not report that change to its events interface. Focus changes are the exception: they
// are reported however they came about, as the system reports them.
//
// Geometry reaches peers in pixels of the form's own DPI: the model converts its twips.

#include "pictures/Image.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varonel::ui {

struct PixelSize {
    int Width = 0;
    int Height = 0;
    friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

struct PixelRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// Why a form is being unloaded; handed to its QueryUnload handler.
enum class UnloadReason {
    Code,       // the program called Unload
    CloseBox,   // the user closed the window
    EndSession, // Windows is shutting down or logging the user off
};

// The border and buttons of a form, fixed when it is made.
enum class FormStyle {
    Hidden,  // a tool window that is never in the taskbar: the tray's and helpers' windows
    Single,  // fixed single border, minimise button, no maximise button, in the taskbar
    Dialog,  // fixed border with only the close box, not in the taskbar
    Sizable, // sizable border with minimise and maximise buttons, in the taskbar
};

enum class ListStyle {
    Single,   // one current entry, which is the selection
    Extended, // extended multiple selection: Shift and Ctrl with the mouse and the keyboard
    Sorted,   // single selection, entries kept in the platform's collation order
};

enum class MousePointer { Default, UpArrow };

enum class ControlKind {
    Frame,
    Label,
    Button,
    OptionButton,
    CheckBox,
    TextBox,
    ComboBox, // drop-down list: only its own entries, no free text
    ListBox,
    ImageBox,   // shows a picture stretched to the box
    PictureBox, // shows a picture at its natural size
};

// What a control is, fixed when it is made.
struct ControlDesign {
    ControlKind Kind = ControlKind::Frame;
    ListStyle List = ListStyle::Single; // ListBox
    bool PushLike = false;              // OptionButton drawn as a push button
    bool RightAligned = false;          // TextBox
    int MaxLength = 0;                  // TextBox: characters the user can type, 0 no limit
    bool Border = false;                // ImageBox, PictureBox: a flat one-pixel line
};

class FormEvents {
public:
    virtual void CloseRequested() = 0;
    // The session is really ending (after the system's query was answered yes).
    virtual void SessionEnding() = 0;
    // The user (or the system) changed the window's size, minimised or restored it.
    virtual void Resized() = 0;
    // The window moved to a display of another DPI and has taken the size the system chose.
    virtual void DpiChanged() = 0;
    // The display's resolution or the primary monitor changed: the system tells every top-level
    // window, hidden ones too.
    virtual void DisplayChanged() = 0;
    // Files dropped on the window itself, in the order the drop source gives them.
    virtual void FilesDropped(const std::vector<std::wstring>& paths) = 0;

protected:
    ~FormEvents() = default;
};

// What the user does to a control. Each control listens for the events its kind has; the
// others never come.
class ControlEvents {
public:
    virtual void UserClicked() {}
    virtual void UserDoubleClicked() {}
    virtual void UserEditedText(const std::wstring&) {}
    virtual void FocusChanged(bool /*has*/) {}
    // Single-selection lists and combo boxes: the user made `index` current; -1 for none.
    virtual void UserMadeCurrent(int) {}
    // Extended lists: the selection after the user's change and the entry with the focus.
    virtual void UserChangedSelection(int /*current*/, const std::vector<bool>& /*selected*/) {}
    virtual void FilesDropped(const std::vector<std::wstring>& paths) = 0;

protected:
    ~ControlEvents() = default;
};

class TimerEvents {
public:
    virtual void Tick() = 0;

protected:
    ~TimerEvents() = default;
};

// What the mouse did over the tray icon. The Win32 peer turns the system's mouse messages into
// these, so no message number crosses into the program.
enum class TrayMouse {
    Move,
    LeftDown,
    LeftUp,
    LeftDoubleClick,
    RightDown,
    RightUp,
    RightDoubleClick,
    Other, // the middle button, and anything else the system reports
};

class TrayIconEvents {
public:
    virtual void Mouse(TrayMouse event) = 0;
    // The notification area was rebuilt (the shell restarted) and holds none of our icons.
    virtual void AreaRecreated() = 0;

protected:
    ~TrayIconEvents() = default;
};

// A control's peer is a ControlPeer, the part that every kind has, or a peer of its kind
// (LabelPeer, ListPeer, PicturePeer) that hands out that part through Common(): no peer
// interface derives from another, so an implementation may serve several kinds at once.
//
// Release() ends the native object early (its form is unloading); the peer object stays valid
// until its model object is destroyed, so a release from inside one of its own events is safe.
// Every operation after Release() does nothing.

class FormPeer {
public:
    virtual ~FormPeer() = default;
    virtual void SetCaption(const std::wstring& caption) = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual void SetEnabled(bool enabled) = 0;
    // The window a modal form stays above; null for none.
    virtual void SetOwner(FormPeer* owner) = 0;
    // Outer bounds on the screen, and the client area's size.
    virtual PixelRect Bounds() const = 0;
    virtual void SetBounds(const PixelRect& bounds) = 0;
    virtual PixelSize ClientSize() const = 0;
    // The primary display, in pixels.
    virtual PixelSize Screen() const = 0;
    virtual int Dpi() const = 0;
    virtual bool Minimized() const = 0;
    virtual bool Maximized() const = 0;
    // The smallest outer size the user can drag the window to and code can set; 0 by 0 for
    // the system's own.
    virtual void SetMinimumSize(const PixelSize& size) = 0;
    virtual void AcceptDrops() = 0;
    // Paints what is waiting to be painted now, children included.
    virtual void Refresh() = 0;
    virtual void Release() = 0;
};

class ControlPeer {
public:
    virtual ~ControlPeer() = default;
    // Relative to the client area of the form.
    virtual void SetBounds(const PixelRect& bounds) = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual void SetEnabled(bool enabled) = 0;
    // The caption or the content; kinds without text ignore it.
    virtual void SetText(const std::wstring& text) = 0;
    // Option buttons and check boxes.
    virtual void SetChecked(bool checked) = 0;
    virtual void SetFocus() = 0;
    virtual void AcceptDrops() = 0;
    virtual void Release() = 0;
};

class LabelPeer {
public:
    virtual ~LabelPeer() = default;
    virtual ControlPeer& Common() = 0;
    // Nothing: the system's window text colour.
    virtual void SetForeColour(std::optional<Rgb> colour) = 0;
    virtual void SetUnderline(bool underline) = 0;
    virtual void SetPointer(MousePointer pointer) = 0;
    // The size of `text` as one line in the label's font.
    virtual PixelSize MeasureText(const std::wstring& text) = 0;
};

// List boxes and combo boxes.
class ListPeer {
public:
    virtual ~ListPeer() = default;
    virtual ControlPeer& Common() = 0;
    // 0 <= index <= count; the native current entry follows its item as the model's does.
    virtual void Insert(int index, const std::wstring& text) = 0;
    virtual void Remove(int index) = 0;
    virtual void Clear() = 0;
    virtual void SetCurrent(int index) = 0; // -1: none
    // Extended lists only.
    virtual void SetSelected(int index, bool selected) = 0;
    // False: stop painting while many entries change; true paints the result once.
    virtual void SetRedraw(bool redraw) = 0;
    // Room for `count` more entries of about `characters` characters each.
    virtual void Reserve(int count, int characters) = 0;
    // The list may keep its entries out of the native list while it is hidden (see
    // ListBox::HoldWhileHidden); a platform where that saves nothing ignores it.
    virtual void HoldWhileHidden() {}
};

class PicturePeer {
public:
    virtual ~PicturePeer() = default;
    virtual ControlPeer& Common() = 0;
    // Null: no picture.
    virtual void SetPicture(std::shared_ptr<const Image> picture) = 0;
    // A picture whose pixels `take` waits for, to be called once when they are first to be
    // shown. A platform that paints nothing takes them at once.
    virtual void SetComingPicture(std::function<std::shared_ptr<const Image>()> take) {
        SetPicture(take());
    }
};

struct MenuItemLook {
    std::wstring Caption;
    bool Separator = false;
    bool Checked = false;
};

class MenuPeer {
public:
    virtual ~MenuPeer() = default;
    virtual void Append(const MenuItemLook& look) = 0;
    virtual void Update(int index, const MenuItemLook& look) = 0;
    // Shows the menu at the mouse position and returns once it is closed: the index of the
    // item the user chose, or nothing. Messages keep being handled while it is open.
    virtual std::optional<int> ShowPopup() = 0;
    virtual void Release() = 0;
};

class TimerPeer {
public:
    virtual ~TimerPeer() = default;
    // Milliseconds between ticks, counted afresh from now; 0 stops the timer.
    virtual void SetInterval(int milliseconds) = 0;
    virtual void Release() = 0;
};

class TrayIconPeer {
public:
    virtual ~TrayIconPeer() = default;
    // The system's answers; the icon is the owning form's.
    virtual bool Add(const std::wstring& tip) = 0;
    virtual bool Remove() = 0;
    virtual void Release() = 0;
};

class Backend {
public:
    virtual ~Backend() = default;

    virtual std::unique_ptr<FormPeer> CreateForm(FormEvents& events, FormStyle style) = 0;
    // Controls are created on their form's peer, which this backend made.
    // Frames, buttons, option buttons, check boxes and text boxes.
    virtual std::unique_ptr<ControlPeer> CreateControl(FormPeer& owner, const ControlDesign& design,
                                                       ControlEvents& events) = 0;
    virtual std::unique_ptr<LabelPeer> CreateLabel(FormPeer& owner, ControlEvents& events) = 0;
    // List boxes and combo boxes.
    virtual std::unique_ptr<ListPeer> CreateList(FormPeer& owner, const ControlDesign& design,
                                                 ControlEvents& events) = 0;
    // Image boxes and picture boxes.
    virtual std::unique_ptr<PicturePeer> CreatePicture(FormPeer& owner, const ControlDesign& design,
                                                       ControlEvents& events) = 0;
    virtual std::unique_ptr<MenuPeer> CreateMenu(FormPeer& owner) = 0;
    virtual std::unique_ptr<TimerPeer> CreateTimer(FormPeer& owner, TimerEvents& events) = 0;
    virtual std::unique_ptr<TrayIconPeer> CreateTrayIcon(FormPeer& owner,
                                                         TrayIconEvents& events) = 0;

    // Handles events until a quit request is taken: true. False when no event can come any
    // more (a broken message queue, or the memory backend with nothing left to deliver).
    virtual bool RunLoop() = 0;
    // Handles events until `done` says so after one of them: true. False when a quit request
    // came first (it stays pending for the outer loop) or no event can come any more.
    virtual bool RunModal(const std::function<bool()>& done) = 0;
    // Asks the loop to end once the events already waiting are handled.
    virtual void Quit() = 0;
    // Runs `work` once on the window thread when the program next waits for the user: after
    // the input and the painting already waiting, also inside a modal loop. Works run in the
    // order asked; one asked while they run waits for the next time.
    virtual void WhenIdle(std::function<void()> work) = 0;
    // True while a key or mouse button that the user pressed waits to be handled: long work
    // that the next input may make useless can stop and be asked for again.
    virtual bool InputWaiting() = 0;

    // The hourglass over every window of the program, or the normal pointers again.
    virtual void SetWaitPointer(bool waiting) = 0;
    // Negative, zero or positive as `a` sorts before, with or after `b`, letter case ignored.
    virtual int Collate(std::wstring_view a, std::wstring_view b) = 0;
    // Appends to `keys` the text's sort key: bytes that compare, byte by byte, as Collate
    // compares their texts (equal bytes exactly when the texts collate equal), so that many
    // texts are ordered with one pass of the collation each. False, with `keys` as it was,
    // when the platform cannot make one.
    virtual bool AppendSortKey(std::wstring_view text, std::string& keys) = 0;
    // The program's icon drawn on the system window colour, `pixels` square.
    virtual std::shared_ptr<const Image> ProgramIcon(int pixels) = 0;
};

class Form;
class Control;
class Menu;
class Timer;
class TrayIcon;

// The backends' and their tests' way from a model object to its peer; for a control, the part
// of its peer that every kind has.
struct PeerAccess {
    static FormPeer& Of(Form& form);
    static ControlPeer& Of(Control& control);
    static MenuPeer& Of(Menu& menu);
    static TimerPeer& Of(Timer& timer);
    static TrayIconPeer& Of(TrayIcon& tray);
};

} // namespace varonel::ui
