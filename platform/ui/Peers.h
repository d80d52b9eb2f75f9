#pragma once
// The native half of the forms toolkit. Each model control (Form, ListBox, Menu, Timer,
// TrayIcon) drives one peer that owns the native object; the peer reports what the user did
// through the control's events interface. A Backend creates the peers and runs the message
// loop. Two backends exist: Win32 (real windows) and memory (no OS, driven by the tests).
//
// Peers only mirror state and forward events: every rule the program relies on (Click at once,
// unload steps exactly once, re-adding the tray icon) lives in the model, once for both.
//
// Programmatic changes never come back as events: a peer told to change something from code
// must not report that change to its events interface.

#include <memory>
#include <optional>
#include <string>

namespace varonel::ui {

// Why a form is being unloaded; handed to its QueryUnload handler.
enum class UnloadReason {
    Code,       // the program called Unload
    CloseBox,   // the user closed the window
    EndSession, // Windows is shutting down or logging the user off
};

class FormEvents {
public:
    virtual void CloseRequested() = 0;
    // The session is really ending (after the system's query was answered yes).
    virtual void SessionEnding() = 0;

protected:
    ~FormEvents() = default;
};

class ListBoxEvents {
public:
    // The user made `index` current (mouse or keyboard); -1 for none.
    virtual void UserMadeCurrent(int index) = 0;

protected:
    ~ListBoxEvents() = default;
};

class TimerEvents {
public:
    virtual void Tick() = 0;

protected:
    ~TimerEvents() = default;
};

class TrayIconEvents {
public:
    // A mouse message code (513 left button down, 516 right button down, ...).
    virtual void Mouse(int code) = 0;
    // The notification area was rebuilt (the shell restarted) and holds none of our icons.
    virtual void AreaRecreated() = 0;

protected:
    ~TrayIconEvents() = default;
};

// Release() ends the native object early (its form is unloading); the peer object stays valid
// until its control is destroyed, so a release from inside one of its own events is safe.
// Every operation after Release() does nothing.

class FormPeer {
public:
    virtual ~FormPeer() = default;
    virtual void SetCaption(const std::wstring& caption) = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual void Release() = 0;
};

class ListBoxPeer {
public:
    virtual ~ListBoxPeer() = default;
    // 0 <= index <= count; the native current index follows its item as the model's does.
    virtual void Insert(int index, const std::wstring& text) = 0;
    virtual void Remove(int index) = 0;
    virtual void Clear() = 0;
    virtual void SetCurrent(int index) = 0; // -1: none
    virtual void SetVisible(bool visible) = 0;
    virtual void Release() = 0;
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

    virtual std::unique_ptr<FormPeer> CreateForm(FormEvents& events) = 0;
    // Controls are created on their form's peer, which this backend made.
    virtual std::unique_ptr<ListBoxPeer> CreateListBox(FormPeer& owner, ListBoxEvents& events) = 0;
    virtual std::unique_ptr<MenuPeer> CreateMenu(FormPeer& owner) = 0;
    virtual std::unique_ptr<TimerPeer> CreateTimer(FormPeer& owner, TimerEvents& events) = 0;
    virtual std::unique_ptr<TrayIconPeer> CreateTrayIcon(FormPeer& owner,
                                                         TrayIconEvents& events) = 0;

    // Handles events until a quit request is taken: true. False when no event can come any
    // more (a broken message queue, or the memory backend with nothing left to deliver).
    virtual bool RunLoop() = 0;
    // Asks the loop to end once the events already waiting are handled.
    virtual void Quit() = 0;
};

// The backends' and their tests' way from a model control to its peer.
struct PeerAccess {
    template <typename Control>
    static auto& Of(Control& control) {
        return *control.peer_;
    }
};

} // namespace varonel::ui
