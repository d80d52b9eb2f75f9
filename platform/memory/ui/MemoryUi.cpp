/*
 * Stands in for the native side of the toolkit: calls from the program change plain records, and
 * calls that play the user or the system check those records and then raise events. Forms, timers
 * and tray icons enter themselves in the backend's lists when constructed and leave them when
 * destroyed, so the backend must outlive them, and a form must outlive its controls. Release only
 * marks an object as gone; it stays in its list until the destructor runs. Handlers may create or
 * destroy objects, so state is settled before an event is raised and the loops over lists allow
 * for changes.
 */
#include "platform/memory/ui/MemoryUi.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace varonel {
namespace {

// Removes every occurrence and keeps the order of the rest; an item that is not in the list
// changes nothing.
template <typename T>
void Forget(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

template <typename T>
bool Contains(const std::vector<T*>& list, T* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// The stand-in font's advance and line height at 96 DPI.
int CharacterWidth(wchar_t c) {
    return c < 0x80 ? 6 : 12;
}
constexpr int LineHeight = 12;

} // namespace

MemoryForm::MemoryForm(MemoryBackend& backend, ui::FormEvents& events, ui::FormStyle style)
    : backend_(backend), events_(events), style_(style) {
    backend_.forms_.push_back(this);
}

// The slot is set to null and not erased, so the loops that walk forms_ by index keep their place
// when a handler destroys a form. The cast is needed because std::replace wants both values of one
// type.
MemoryForm::~MemoryForm() {
    std::replace(backend_.forms_.begin(), backend_.forms_.end(), this,
                 static_cast<MemoryForm*>(nullptr));
}

void MemoryForm::Close() {
    if (exists_)
        events_.CloseRequested();
}

void MemoryForm::EndSession() {
    if (exists_)
        events_.SessionEnding();
}

void MemoryForm::ResizeByUser(int width, int height) {
    if (!exists_ || !enabled_)
        return;
    // The position stays as it was; only the size is held to the minimum, and Resized follows even
    // if the size came out unchanged.
    const ui::PixelSize smallest = Smallest();
    bounds_.Width = std::max(width, smallest.Width);
    bounds_.Height = std::max(height, smallest.Height);
    events_.Resized();
}

void MemoryForm::Minimize() {
    if (!exists_ || minimized_)
        return;
    // bounds_ and maximized_ are left alone, so Restore can bring back a maximised window as
    // maximised. ClientSize is empty from here on, which is what a Resized handler sees.
    minimized_ = true;
    events_.Resized();
}

void MemoryForm::Maximize() {
    if (!exists_ || maximized_ || style_ != ui::FormStyle::Sizable)
        return;
    // The check above keeps a second call from overwriting the saved bounds with the maximised
    // ones.
    normal_ = bounds_;
    const ui::PixelSize screen = backend_.Screen;
    // Half the frame's width is the border on one side. With a frame of 8 by 27 and a screen of
    // 1024 by 768 at 96 DPI, the border is 4 and the bounds become -4, -4, 1032, 776, which leaves
    // a client area of 1024 by 749.
    const int border = Frame().Width / 2;
    bounds_ = {-border, -border, screen.Width + 2 * border, screen.Height + 2 * border};
    minimized_ = false;
    maximized_ = true;
    events_.Resized();
}

void MemoryForm::Restore() {
    if (!exists_)
        return;
    // One call undoes one state: a window minimised while maximised comes back maximised, and a
    // second call returns it to normal_.
    if (minimized_) {
        minimized_ = false;
    } else if (maximized_) {
        maximized_ = false;
        bounds_ = normal_;
    } else {
        return;
    }
    events_.Resized();
}

void MemoryForm::ChangeDpi(int dpi) {
    if (!exists_ || dpi <= 0 || dpi == dpi_)
        return;
    // The scale reads dpi_ when it is called, so the bounds must be computed before dpi_ changes.
    // From 96 to 144, a window of 320 by 240 becomes 480 by 360.
    const auto scale = [&](int pixels) { return pixels * dpi / dpi_; };
    bounds_ = {bounds_.Left, bounds_.Top, scale(bounds_.Width), scale(bounds_.Height)};
    dpi_ = dpi;
    // Both events come after the new bounds and DPI are in place, Resized first.
    events_.Resized();
    events_.DpiChanged();
}

void MemoryForm::DisplayChanged() {
    if (exists_)
        events_.DisplayChanged();
}

void MemoryForm::Drop(const std::vector<std::wstring>& paths) {
    if (exists_ && drops_)
        events_.FilesDropped(paths);
}

void MemoryForm::SetOwner(ui::FormPeer* owner) {
    // A null owner gives null, which clears the link.
    owner_ = dynamic_cast<const MemoryForm*>(owner);
}

void MemoryForm::SetBounds(const ui::PixelRect& bounds) {
    if (!exists_)
        return;
    // Too small a size is raised to the minimum, as in ResizeByUser, but a call from the program
    // raises no Resized event and works on a disabled form too.
    const ui::PixelSize smallest = Smallest();
    bounds_ = {bounds.Left, bounds.Top, std::max(bounds.Width, smallest.Width),
               std::max(bounds.Height, smallest.Height)};
}

ui::PixelSize MemoryForm::Smallest() const {
    const ui::PixelSize frame = Frame();
    return {std::max(frame.Width, minimum_.Width), std::max(frame.Height, minimum_.Height)};
}

// Sizes are kept at 96 DPI and scaled here with the fraction cut off: a sizable frame of 8 by 27
// is 12 by 40 at 144 DPI.
ui::PixelSize MemoryForm::Frame() const {
    const int scale = dpi_;
    const auto at = [scale](int pixels) { return pixels * scale / ui::DefaultDpi; };
    switch (style_) {
    case ui::FormStyle::Sizable:
        return {at(backend_.SizableFrame.Width), at(backend_.SizableFrame.Height)};
    case ui::FormStyle::Hidden:
        return {at(6), at(21)};
    case ui::FormStyle::Single:
    case ui::FormStyle::Dialog:
        break;
    }
    return {at(6), at(25)};
}

ui::PixelSize MemoryForm::ClientSize() const {
    if (minimized_)
        return {};
    const ui::PixelSize frame = Frame();
    // SizableFrame is public and may grow after the bounds were set, so the difference is held at
    // zero.
    return {std::max(bounds_.Width - frame.Width, 0), std::max(bounds_.Height - frame.Height, 0)};
}

ui::PixelSize MemoryForm::Screen() const {
    return backend_.Screen;
}

void MemoryForm::MoveFocus(MemoryControl* to) {
    // focused_ changes before either event, so handlers already see the new holder. The old holder
    // is told first, and a control that already has the focus gets no event.
    MemoryControl* from = std::exchange(focused_, to);
    if (from == to)
        return;
    if (from)
        from->events_.FocusChanged(false);
    if (to)
        to->events_.FocusChanged(true);
}

void MemoryForm::Release() {
    exists_ = false;
    visible_ = false;
    drops_ = false;
}

MemoryControl::MemoryControl(MemoryForm& form, const ui::ControlDesign& design,
                             ui::ControlEvents& events)
    : form_(form), design_(design), events_(events) {
    form_.controls_.push_back(this);
}

MemoryControl::~MemoryControl() {
    // The form's pointer must not outlive the control; no event is raised for this loss of focus.
    if (form_.focused_ == this)
        form_.focused_ = nullptr;
    Forget(form_.controls_, this);
}

// Gate for all input except drops, which depend on exists_ and drops_ alone. The form must exist
// and be enabled but need not be visible.
bool MemoryControl::Interactive() const {
    return exists_ && visible_ && enabled_ && form_.exists_ && form_.enabled_;
}

void MemoryControl::Click() {
    if (Interactive())
        events_.UserClicked();
}

void MemoryControl::DoubleClick() {
    if (Interactive())
        events_.UserDoubleClicked();
}

void MemoryControl::ClickEntry(int index, Keys keys) {
    if (!Interactive() || index < 0 || index >= static_cast<int>(items_.size()))
        return;
    // Everything but an extended list box has a single current entry, so the keys are ignored and
    // selected_ stays untouched.
    if (design_.Kind != ui::ControlKind::ListBox || design_.List != ui::ListStyle::Extended) {
        current_ = index;
        events_.UserMadeCurrent(index);
        return;
    }
    const auto at = static_cast<std::size_t>(index);
    if (keys.Shift) {
        // The click may lie on either side of the anchor. The anchor stays put, so with the anchor
        // at 1, a Shift click on 4 selects 1 to 4, and another on 2 then selects 1 to 2. With Ctrl
        // held as well, the earlier selection is kept and the range is added.
        const int low = std::min(anchor_, index);
        const int high = std::max(anchor_, index);
        if (!keys.Ctrl)
            selected_.assign(selected_.size(), false);
        for (int i = low; i <= high; ++i)
            selected_[static_cast<std::size_t>(i)] = true;
    } else if (keys.Ctrl) {
        selected_[at] = !selected_[at];
        anchor_ = index;
    } else {
        // Assigning the same size clears the flags but keeps one for each entry.
        selected_.assign(selected_.size(), false);
        selected_[at] = true;
        anchor_ = index;
    }
    current_ = index;
    events_.UserChangedSelection(index, selected_);
}

void MemoryControl::Type(const std::wstring& text) {
    if (!Interactive())
        return;
    // A maximum of 0 means no limit; with a maximum of 3, "abcd" becomes "abc". The event carries
    // the text after the cut.
    const auto limit = static_cast<std::size_t>(design_.MaxLength);
    text_ = limit > 0 && text.size() > limit ? text.substr(0, limit) : text;
    events_.UserEditedText(text_);
}

void MemoryControl::Focus() {
    if (Interactive())
        form_.MoveFocus(this);
}

// A request from the program takes the same path as the user's: it raises the focus events, and
// does nothing on a control that is hidden or disabled.
void MemoryControl::SetFocus() {
    if (Interactive())
        form_.MoveFocus(this);
}

void MemoryControl::Drop(const std::vector<std::wstring>& paths) {
    if (exists_ && drops_)
        events_.FilesDropped(paths);
}

void MemoryControl::Release() {
    // Focus is dropped without an event. The control stays in the form's list until it is
    // destroyed.
    if (form_.focused_ == this)
        form_.focused_ = nullptr;
    exists_ = false;
    visible_ = false;
    drops_ = false;
}

ui::PixelSize MemoryControl::MeasureText(const std::wstring& text) {
    int width = 0;
    for (const wchar_t c : text)
        width += CharacterWidth(c);
    const int dpi = form_.dpi_;
    // The whole width is scaled at once so that rounding does not add up: two ASCII characters at
    // 120 DPI give 12 * 120 / 96 = 15, where scaling each alone would give 7 + 7 = 14.
    return {width * dpi / ui::DefaultDpi, LineHeight * dpi / ui::DefaultDpi};
}

std::vector<wchar_t> MemoryControl::Painted() const {
    // A negative size counts as empty, which keeps the buffer's size from going below zero.
    const int width = std::max(bounds_.Width, 0);
    const int height = std::max(bounds_.Height, 0);
    std::vector<wchar_t> pixels(static_cast<std::size_t>(width * height), 0);
    const int dpi = form_.dpi_;
    const int rows = std::min(LineHeight * dpi / ui::DefaultDpi, height);
    int advance = 0; // at 96 DPI, scaled as MeasureText scales the whole text
    for (const wchar_t c : text_) {
        // Both edges come from the running total, so neighbours meet without gaps: at 120 DPI the
        // first two ASCII characters cover columns 0 to 6 and 7 to 14. Past the right edge, from
        // is not below to and nothing is drawn.
        const int from = advance * dpi / ui::DefaultDpi;
        advance += CharacterWidth(c);
        const int to = std::min(advance * dpi / ui::DefaultDpi, width);
        for (int y = 0; y < rows; ++y)
            for (int x = from; x < to; ++x)
                pixels[static_cast<std::size_t>(y * width + x)] = c;
    }
    return pixels;
}

// The current entry follows its item, as a Win32 list box's does.
void MemoryControl::Insert(int index, const std::wstring& text) {
    if (!exists_)
        return;
    // The index must lie between 0 and the number of entries; it is not checked.
    items_.insert(items_.begin() + index, text);
    // For an extended list, selected_ holds one flag per entry, so each insertion or removal has
    // to be made in both vectors.
    if (design_.List == ui::ListStyle::Extended)
        selected_.insert(selected_.begin() + index, false);
    // With entry 2 current, an insertion at 2 makes it 3. No current entry is -1, which is below
    // any valid index and so stays.
    if (current_ >= index)
        ++current_;
    EntriesChanged();
}

void MemoryControl::Remove(int index) {
    if (!exists_)
        return;
    items_.erase(items_.begin() + index);
    if (design_.List == ui::ListStyle::Extended)
        selected_.erase(selected_.begin() + index);
    // Removing the current entry leaves none current; removing one before it moves it down, so 3
    // becomes 2 when entry 1 goes.
    if (current_ == index)
        current_ = -1;
    else if (current_ > index)
        --current_;
    EntriesChanged();
}

void MemoryControl::Clear() {
    if (!exists_)
        return;
    items_.clear();
    selected_.clear();
    current_ = -1;
    EntriesChanged();
}

void MemoryControl::SetRedraw(bool redraw) {
    // Only the change from off to on counts as a paint, so many insertions with redrawing off cost
    // one paint in all, and switching on twice adds nothing.
    if (redraw && !redraw_)
        ++paints_;
    redraw_ = redraw;
}

void MemoryControl::EntriesChanged() {
    if (redraw_)
        ++paints_;
}

void MemoryControl::SetSelected(int index, bool selected) {
    // selected_ is empty unless the list is extended, so other lists ignore this call. No event is
    // raised.
    if (exists_ && index >= 0 && index < static_cast<int>(selected_.size()))
        selected_[static_cast<std::size_t>(index)] = selected;
}

void MemoryMenu::Append(const ui::MenuItemLook& look) {
    if (exists_)
        items_.push_back(look);
}

void MemoryMenu::Update(int index, const ui::MenuItemLook& look) {
    // An index outside the menu throws std::out_of_range.
    if (exists_)
        items_.at(static_cast<std::size_t>(index)) = look;
}

std::optional<int> MemoryMenu::ShowPopup() {
    if (!exists_)
        return std::nullopt;
    ++popups_;
    open_ = true;
    // The action and the pick are taken out before the action runs, so whatever the action sets up
    // applies to the popup after this one, and neither is used twice.
    const auto action = std::exchange(whileOpen_, {});
    const auto pick = std::exchange(pick_, std::nullopt);
    if (action)
        action();
    open_ = false;
    return pick;
}

MemoryTimer::MemoryTimer(MemoryBackend& backend, ui::TimerEvents& events)
    : backend_(backend), events_(events) {
    // The order of creation also decides which of two timers due at the same moment ticks first.
    backend_.timers_.push_back(this);
}

MemoryTimer::~MemoryTimer() {
    Forget(backend_.timers_, this);
}

void MemoryTimer::Tick() {
    // A forced tick leaves due_ alone, so the next tick by the clock comes when it would have come
    // anyway.
    if (Running())
        events_.Tick();
}

void MemoryTimer::SetInterval(int milliseconds) {
    if (!exists_)
        return;
    interval_ = milliseconds;
    // Each call restarts the count from the present time: 500 set at time 200 is due at 700. Zero
    // or less stops the timer, since Running then returns false.
    due_ = backend_.now_ + milliseconds;
}

MemoryTrayIcon::MemoryTrayIcon(MemoryBackend& backend, ui::TrayIconEvents& events)
    : backend_(backend), events_(events) {
    backend_.trays_.push_back(this);
}

MemoryTrayIcon::~MemoryTrayIcon() {
    Forget(backend_.trays_, this);
}

void MemoryTrayIcon::Mouse(ui::TrayMouse event) {
    if (exists_ && shown_)
        events_.Mouse(event);
}

bool MemoryTrayIcon::Add(const std::wstring& tip) {
    // A refused add changes neither the tip nor the count. An icon already shown has to be
    // removed, or lost with the shell, before it can be added again.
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

// Forms made meanwhile are not told; those destroyed meanwhile are null by then.
void MemoryBackend::EndSession() {
    // The loop uses an index and a fixed count because a handler that makes a form may move the
    // vector's storage, which would break iterators.
    const std::size_t count = forms_.size();
    for (std::size_t i = 0; i < count; ++i)
        if (MemoryForm* form = forms_[i])
            form->EndSession();
}

void MemoryBackend::ChangeDisplay(ui::PixelSize screen) {
    // The new size is stored first, so a handler that asks a form for its Screen gets it.
    Screen = screen;
    const std::size_t count = forms_.size();
    for (std::size_t i = 0; i < count; ++i)
        if (MemoryForm* form = forms_[i])
            form->DisplayChanged();
}

void MemoryBackend::DropAllIcons() {
    // The icons get no event here; clearing shown_ is what lets a later Add succeed.
    for (MemoryTrayIcon* tray : trays_)
        tray->shown_ = false;
}

void MemoryBackend::AnnounceNotificationArea() {
    NotificationArea = true;
    // Handlers may create or destroy icons, so the loop runs over a copy. Each pointer is looked
    // up in the live list before it is used, since the icon may be gone by its turn.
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
        // The search starts afresh after each tick, as the handler may have changed timers_. With
        // intervals of 100 and 250 started at 0, running 300 ticks at 100, 200, 250 and 300.
        for (MemoryTimer* timer : timers_)
            if (timer->Running() && timer->due_ <= end && (!next || timer->due_ < next->due_))
                next = timer;
        if (!next)
            break;
        // The clock stands at the due time during the tick, so an interval set by the handler
        // counts from there and not from the end of the run.
        now_ = next->due_;
        // The next due time must be set before the event: the handler may restart the timer, which
        // would be overwritten, or destroy it, after which it can't be touched.
        next->due_ += next->interval_;
        next->events_.Tick();
    }
    now_ = end;
}

std::unique_ptr<ui::FormPeer> MemoryBackend::CreateForm(ui::FormEvents& events,
                                                        ui::FormStyle style) {
    return std::make_unique<MemoryForm>(*this, events, style);
}

namespace {

// MemoryControl implements the control, label, list and picture interfaces, so one function serves
// all four factories and the pointer converts to the one wanted. An owner that is not a MemoryForm
// throws std::bad_cast.
std::unique_ptr<MemoryControl> MakeControl(ui::FormPeer& owner, const ui::ControlDesign& design,
                                           ui::ControlEvents& events) {
    return std::make_unique<MemoryControl>(dynamic_cast<MemoryForm&>(owner), design, events);
}

} // namespace

std::unique_ptr<ui::ControlPeer> MemoryBackend::CreateControl(ui::FormPeer& owner,
                                                              const ui::ControlDesign& design,
                                                              ui::ControlEvents& events) {
    return MakeControl(owner, design, events);
}

std::unique_ptr<ui::LabelPeer> MemoryBackend::CreateLabel(ui::FormPeer& owner,
                                                          ui::ControlEvents& events) {
    return MakeControl(owner, {.Kind = ui::ControlKind::Label}, events);
}

std::unique_ptr<ui::ListPeer> MemoryBackend::CreateList(ui::FormPeer& owner,
                                                        const ui::ControlDesign& design,
                                                        ui::ControlEvents& events) {
    return MakeControl(owner, design, events);
}

std::unique_ptr<ui::PicturePeer> MemoryBackend::CreatePicture(ui::FormPeer& owner,
                                                              const ui::ControlDesign& design,
                                                              ui::ControlEvents& events) {
    return MakeControl(owner, design, events);
}

std::unique_ptr<ui::MenuPeer> MemoryBackend::CreateMenu(ui::FormPeer&) {
    return std::make_unique<MemoryMenu>();
}

// The owner is not recorded, so releasing the form does not by itself stop the timer.
std::unique_ptr<ui::TimerPeer> MemoryBackend::CreateTimer(ui::FormPeer&, ui::TimerEvents& events) {
    return std::make_unique<MemoryTimer>(*this, events);
}

std::unique_ptr<ui::TrayIconPeer> MemoryBackend::CreateTrayIcon(ui::FormPeer&,
                                                                ui::TrayIconEvents& events) {
    return std::make_unique<MemoryTrayIcon>(*this, events);
}

bool MemoryBackend::RunLoop() {
    while (!posted_.empty()) {
        // The event is taken off the queue before it runs, so it may post more events or run a
        // nested loop without being handled twice.
        auto event = std::move(posted_.front());
        posted_.pop_front();
        event();
    }
    // The request is cleared as it is reported, so the loop can be run again afterwards.
    return std::exchange(quit_, false);
}

bool MemoryBackend::RunModal(const std::function<bool()>& done) {
    // A pending quit stops this loop at once and stays set for the outer RunLoop to take. The
    // condition is asked after each event, not before the first.
    while (!quit_ && !posted_.empty()) {
        auto event = std::move(posted_.front());
        posted_.pop_front();
        event();
        if (done())
            return true;
    }
    return false;
}

void MemoryBackend::Quit() {
    quit_ = true;
    ++quitRequests_;
}

void MemoryBackend::SetWaitPointer(bool waiting) {
    waiting_ = waiting;
    if (waiting)
        ++waitTimes_;
}

namespace {

// In both ranges the small letter lies 0x20 above the capital: 0x41 becomes 0x61, and 0xFF21
// becomes 0xFF41. Other characters, accented capitals among them, stay as they are.
wchar_t Folded(wchar_t c) {
    if ((c >= L'A' && c <= L'Z') || (c >= L'\uFF21' && c <= L'\uFF3A'))
        return static_cast<wchar_t>(c + 0x20);
    return c;
}

} // namespace

// The first pair that differs after folding decides; if there is none, the shorter text comes
// first. So "a" comes before "B", and "AB" before "abc".
int MemoryBackend::Collate(std::wstring_view a, std::wstring_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const wchar_t x = Folded(a[i]);
        const wchar_t y = Folded(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Appends to what keys already holds, with no separator or terminator. Each unit is encoded by
// itself, so where wchar_t has 16 bits a surrogate half takes three bytes, and keys compared as
// unsigned bytes sort as Collate does.
bool MemoryBackend::AppendSortKey(std::wstring_view text, std::string& keys) {
    const auto put = [&keys](std::uint32_t byte) { keys.push_back(static_cast<char>(byte)); };
    for (const wchar_t c : text) {
        const auto code = static_cast<std::uint32_t>(Folded(c));
        if (code < 0x80) {
            put(code);
        } else if (code < 0x800) {
            put(0xC0 | (code >> 6));
            put(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            // For example, 0x3042 becomes E3 81 82: the top four bits, then six, then six.
            put(0xE0 | (code >> 12));
            put(0x80 | ((code >> 6) & 0x3F));
            put(0x80 | (code & 0x3F));
        } else {
            put(0xF0 | (code >> 18));
            put(0x80 | ((code >> 12) & 0x3F));
            put(0x80 | ((code >> 6) & 0x3F));
            put(0x80 | (code & 0x3F));
        }
    }
    return true;
}

std::shared_ptr<const Image> MemoryBackend::ProgramIcon(int pixels) {
    // Each call makes a new image, so two calls do not share one.
    return std::make_shared<const Image>(Image::Filled(pixels, pixels, {0, 0, 128}));
}

// The reference is valid while the native object lives. A peer made by another kind of backend
// throws std::bad_cast, here and in the overloads below.
MemoryForm& NativeOf(ui::Form& form) {
    return dynamic_cast<MemoryForm&>(ui::PeerAccess::Of(form));
}

MemoryControl& NativeOf(ui::Control& control) {
    return dynamic_cast<MemoryControl&>(ui::PeerAccess::Of(control));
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
