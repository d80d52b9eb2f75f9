#include "platform/memory/ui/MemoryUi.h"

#include <algorithm>
#include <utility>

namespace varonel {
namespace {

template <typename T>
void Forget(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

template <typename T>
bool Contains(const std::vector<T*>& list, T* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

} // namespace

MemoryForm::MemoryForm(MemoryBackend& backend, ui::FormEvents& events)
    : backend_(backend), events_(events) {
    backend_.forms_.push_back(this);
}

MemoryForm::~MemoryForm() {
    Forget(backend_.forms_, this);
}

void MemoryForm::Close() {
    if (exists_)
        events_.CloseRequested();
}

void MemoryForm::EndSession() {
    if (exists_)
        events_.SessionEnding();
}

void MemoryForm::Release() {
    exists_ = false;
    visible_ = false;
}

void MemoryListBox::Click(int index) {
    if (!exists_ || index < 0 || index >= static_cast<int>(items_.size()))
        return;
    current_ = index;
    events_.UserMadeCurrent(index);
}

// The current entry follows its item, as a Win32 list box's does.
void MemoryListBox::Insert(int index, const std::wstring& text) {
    if (!exists_)
        return;
    items_.insert(items_.begin() + index, text);
    if (current_ >= index)
        ++current_;
}

void MemoryListBox::Remove(int index) {
    if (!exists_)
        return;
    items_.erase(items_.begin() + index);
    if (current_ == index)
        current_ = -1;
    else if (current_ > index)
        --current_;
}

void MemoryListBox::Clear() {
    if (!exists_)
        return;
    items_.clear();
    current_ = -1;
}

void MemoryListBox::Release() {
    exists_ = false;
    visible_ = false;
}

void MemoryMenu::Append(const ui::MenuItemLook& look) {
    if (exists_)
        items_.push_back(look);
}

void MemoryMenu::Update(int index, const ui::MenuItemLook& look) {
    if (exists_)
        items_.at(static_cast<std::size_t>(index)) = look;
}

std::optional<int> MemoryMenu::ShowPopup() {
    if (!exists_)
        return std::nullopt;
    ++popups_;
    open_ = true;
    const auto action = std::exchange(whileOpen_, {});
    const auto pick = std::exchange(pick_, std::nullopt);
    if (action)
        action();
    open_ = false;
    return pick;
}

MemoryTimer::MemoryTimer(MemoryBackend& backend, ui::TimerEvents& events)
    : backend_(backend), events_(events) {
    backend_.timers_.push_back(this);
}

MemoryTimer::~MemoryTimer() {
    Forget(backend_.timers_, this);
}

void MemoryTimer::Tick() {
    if (Running())
        events_.Tick();
}

void MemoryTimer::SetInterval(int milliseconds) {
    if (!exists_)
        return;
    interval_ = milliseconds;
    due_ = backend_.now_ + milliseconds;
}

MemoryTrayIcon::MemoryTrayIcon(MemoryBackend& backend, ui::TrayIconEvents& events)
    : backend_(backend), events_(events) {
    backend_.trays_.push_back(this);
}

MemoryTrayIcon::~MemoryTrayIcon() {
    Forget(backend_.trays_, this);
}

void MemoryTrayIcon::Mouse(int code) {
    if (exists_ && shown_)
        events_.Mouse(code);
}

bool MemoryTrayIcon::Add(const std::wstring& tip) {
    if (!exists_ || shown_ || !backend_.NotificationArea)
        return false;
    ++adds_;
    tip_ = tip;
    shown_ = true;
    return true;
}

bool MemoryTrayIcon::Remove() {
    if (!exists_ || !shown_)
        return false;
    shown_ = false;
    return true;
}

void MemoryBackend::EndSession() {
    const auto forms = forms_;
    for (MemoryForm* form : forms)
        if (Contains(forms_, form))
            form->EndSession();
}

void MemoryBackend::DropAllIcons() {
    for (MemoryTrayIcon* tray : trays_)
        tray->shown_ = false;
}

void MemoryBackend::AnnounceNotificationArea() {
    NotificationArea = true;
    const auto trays = trays_;
    for (MemoryTrayIcon* tray : trays)
        if (Contains(trays_, tray) && tray->exists_)
            tray->events_.AreaRecreated();
}

void MemoryBackend::LetTimeRun(int milliseconds) {
    const long long end = now_ + milliseconds;
    while (true) {
        // The timer due first ticks first; a handler may stop, restart or remove any timer.
        MemoryTimer* next = nullptr;
        for (MemoryTimer* timer : timers_)
            if (timer->Running() && timer->due_ <= end && (!next || timer->due_ < next->due_))
                next = timer;
        if (!next)
            break;
        now_ = next->due_;
        next->due_ += next->interval_;
        next->events_.Tick();
    }
    now_ = end;
}

std::unique_ptr<ui::FormPeer> MemoryBackend::CreateForm(ui::FormEvents& events) {
    return std::make_unique<MemoryForm>(*this, events);
}

std::unique_ptr<ui::ListBoxPeer> MemoryBackend::CreateListBox(ui::FormPeer&,
                                                              ui::ListBoxEvents& events) {
    return std::make_unique<MemoryListBox>(events);
}

std::unique_ptr<ui::MenuPeer> MemoryBackend::CreateMenu(ui::FormPeer&) {
    return std::make_unique<MemoryMenu>();
}

std::unique_ptr<ui::TimerPeer> MemoryBackend::CreateTimer(ui::FormPeer&, ui::TimerEvents& events) {
    return std::make_unique<MemoryTimer>(*this, events);
}

std::unique_ptr<ui::TrayIconPeer> MemoryBackend::CreateTrayIcon(ui::FormPeer&,
                                                                ui::TrayIconEvents& events) {
    return std::make_unique<MemoryTrayIcon>(*this, events);
}

bool MemoryBackend::RunLoop() {
    while (!posted_.empty()) {
        auto event = std::move(posted_.front());
        posted_.pop_front();
        event();
    }
    return std::exchange(quit_, false);
}

void MemoryBackend::Quit() {
    quit_ = true;
    ++quitRequests_;
}

MemoryForm& NativeOf(ui::Form& form) {
    return dynamic_cast<MemoryForm&>(ui::PeerAccess::Of(form));
}

MemoryListBox& NativeOf(ui::ListBox& list) {
    return dynamic_cast<MemoryListBox&>(ui::PeerAccess::Of(list));
}

MemoryMenu& NativeOf(ui::Menu& menu) {
    return dynamic_cast<MemoryMenu&>(ui::PeerAccess::Of(menu));
}

MemoryTimer& NativeOf(ui::Timer& timer) {
    return dynamic_cast<MemoryTimer&>(ui::PeerAccess::Of(timer));
}

MemoryTrayIcon& NativeOf(ui::TrayIcon& tray) {
    return dynamic_cast<MemoryTrayIcon&>(ui::PeerAccess::Of(tray));
}

} // namespace varonel
