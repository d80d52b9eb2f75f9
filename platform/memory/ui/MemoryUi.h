#pragma once
// The forms toolkit without an OS: every native object is a record the tests can read, and
// the tests play the user, the clock and the system (clicks, ticks, tray mouse events, the
// close box, the end of the session, the shell restarting).

#include "platform/ui/Toolkit.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace varonel {

class MemoryBackend;

class MemoryForm final : public ui::FormPeer {
public:
    MemoryForm(MemoryBackend& backend, ui::FormEvents& events);
    ~MemoryForm() override;

    bool Exists() const { return exists_; }
    bool Visible() const { return visible_; }
    const std::wstring& Caption() const { return caption_; }
    // The user presses the close box.
    void Close();
    // Windows ends the session: the query is answered yes, then the session ends.
    void EndSession();

    void SetCaption(const std::wstring& caption) override { caption_ = caption; }
    void SetVisible(bool visible) override { visible_ = exists_ && visible; }
    void Release() override;

private:
    MemoryBackend& backend_;
    ui::FormEvents& events_;
    std::wstring caption_;
    bool visible_ = false;
    bool exists_ = true;
};

class MemoryListBox final : public ui::ListBoxPeer {
public:
    explicit MemoryListBox(ui::ListBoxEvents& events) : events_(events) {}

    const std::vector<std::wstring>& Items() const { return items_; }
    int Current() const { return current_; }
    bool Exists() const { return exists_; }
    bool Visible() const { return visible_; }
    // The user makes entry `index` current with the mouse or the keyboard.
    void Click(int index);

    void Insert(int index, const std::wstring& text) override;
    void Remove(int index) override;
    void Clear() override;
    void SetCurrent(int index) override { current_ = exists_ ? index : current_; }
    void SetVisible(bool visible) override { visible_ = visible; }
    void Release() override;

private:
    ui::ListBoxEvents& events_;
    std::vector<std::wstring> items_;
    int current_ = -1;
    bool visible_ = true;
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
    void Mouse(int code);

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

    // Every existing form is told that the session ends, in the order they were made.
    void EndSession();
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
    // How often the loop was asked to end.
    int QuitRequests() const { return quitRequests_; }

    std::unique_ptr<ui::FormPeer> CreateForm(ui::FormEvents& events) override;
    std::unique_ptr<ui::ListBoxPeer> CreateListBox(ui::FormPeer& owner,
                                                   ui::ListBoxEvents& events) override;
    std::unique_ptr<ui::MenuPeer> CreateMenu(ui::FormPeer& owner) override;
    std::unique_ptr<ui::TimerPeer> CreateTimer(ui::FormPeer& owner,
                                               ui::TimerEvents& events) override;
    std::unique_ptr<ui::TrayIconPeer> CreateTrayIcon(ui::FormPeer& owner,
                                                     ui::TrayIconEvents& events) override;
    // Handles the queued events; returns true once a quit request is taken (only when nothing
    // is queued any more, as on Windows), false when the queue runs dry without one.
    bool RunLoop() override;
    void Quit() override;

private:
    friend class MemoryForm;
    friend class MemoryTimer;
    friend class MemoryTrayIcon;

    std::vector<MemoryForm*> forms_;
    std::vector<MemoryTimer*> timers_;
    std::vector<MemoryTrayIcon*> trays_;
    std::deque<std::function<void()>> posted_;
    long long now_ = 0;
    bool quit_ = false;
    int quitRequests_ = 0;
};

// The native side of a model object, for the tests.
MemoryForm& NativeOf(ui::Form& form);
MemoryListBox& NativeOf(ui::ListBox& list);
MemoryMenu& NativeOf(ui::Menu& menu);
MemoryTimer& NativeOf(ui::Timer& timer);
MemoryTrayIcon& NativeOf(ui::TrayIcon& tray);

} // namespace varonel
