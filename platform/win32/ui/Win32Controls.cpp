#include "platform/win32/ui/Win32Controls.h"

#include "platform/win32/ui/Win32Drop.h"

#include <algorithm>
#include <utility>

namespace varonel::win32 {
namespace {

constexpr wchar_t PictureClass[] = L"Varonel.Picture";

HINSTANCE Instance() {
    return ::GetModuleHandleW(nullptr);
}

struct WindowKind {
    const wchar_t* windowClass;
    DWORD style;
    DWORD extendedStyle;
};

// The model decides the state of option buttons and check boxes, so the buttons are of the
// kinds that do not check themselves.
WindowKind KindOf(const ui::ControlDesign& design) {
    switch (design.Kind) {
    case ui::ControlKind::Frame:
        return {L"BUTTON", BS_GROUPBOX | WS_CLIPSIBLINGS, 0};
    case ui::ControlKind::Label:
        // One line, never wrapped: a wrapped word would go to a line below the label's
        // height, out of sight.
        return {L"STATIC", SS_LEFTNOWORDWRAP | SS_NOPREFIX | SS_NOTIFY, 0};
    case ui::ControlKind::Button:
        return {L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP, 0};
    case ui::ControlKind::OptionButton:
        return {
            L"BUTTON",
            static_cast<DWORD>(BS_RADIOBUTTON | WS_TABSTOP | (design.PushLike ? BS_PUSHLIKE : 0)),
            0};
    case ui::ControlKind::CheckBox:
        return {L"BUTTON", BS_CHECKBOX | WS_TABSTOP, 0};
    case ui::ControlKind::TextBox:
        return {L"EDIT",
                static_cast<DWORD>(ES_AUTOHSCROLL | WS_TABSTOP |
                                   (design.RightAligned ? ES_RIGHT : ES_LEFT)),
                WS_EX_CLIENTEDGE};
    case ui::ControlKind::ComboBox:
        return {L"COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 0};
    case ui::ControlKind::ListBox:
        return {L"LISTBOX",
                static_cast<DWORD>(LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP |
                                   (design.List == ui::ListStyle::Extended ? LBS_EXTENDEDSEL : 0)),
                WS_EX_CLIENTEDGE};
    case ui::ControlKind::ImageBox:
    case ui::ControlKind::PictureBox:
        break;
    }
    return {PictureClass, design.Border ? static_cast<DWORD>(WS_BORDER) : 0, 0};
}

COLORREF ColourRef(Rgb colour) {
    return RGB(colour.R, colour.G, colour.B);
}

} // namespace

// ---- Every control

Win32Control::Win32Control(Win32Form& owner, const ui::ControlDesign& design,
                           ui::ControlEvents& events)
    : owner_(owner), design_(design), events_(events), id_(owner.AttachControl(*this)) {
    const WindowKind kind = KindOf(design);
    window_.Reset(::CreateWindowExW(
        kind.extendedStyle, kind.windowClass, L"", WS_CHILD | WS_VISIBLE | kind.style, 0, 0, 0, 0,
        owner.Handle(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(id_)), Instance(), nullptr));
    if (design.Kind == ui::ControlKind::TextBox && design.MaxLength > 0)
        Send(EM_LIMITTEXT, static_cast<WPARAM>(design.MaxLength), 0);
    Win32Control::ApplyFont();
}

Win32Control::~Win32Control() {
    Win32Control::Release();
    owner_.DetachControl(id_);
}

IDropTarget* Win32Control::DropTargetForTests() const {
    return drop_.Get();
}

LRESULT Win32Control::Send(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!window_)
        return 0;
    const bool was = std::exchange(quiet_, true);
    const LRESULT result = ::SendMessageW(window_.Get(), message, wParam, lParam);
    quiet_ = was;
    return result;
}

void Win32Control::Command(WORD code) {
    if (!window_)
        return;
    // Focus changes are reported whoever caused them: the system reports them so too.
    if (design_.Kind == ui::ControlKind::TextBox && (code == EN_SETFOCUS || code == EN_KILLFOCUS)) {
        events_.FocusChanged(code == EN_SETFOCUS);
        return;
    }
    if (quiet_)
        return;
    switch (design_.Kind) {
    case ui::ControlKind::Button:
    case ui::ControlKind::OptionButton:
    case ui::ControlKind::CheckBox:
        if (code == BN_CLICKED)
            events_.UserClicked();
        break;
    case ui::ControlKind::TextBox:
        if (code == EN_CHANGE) {
            const int length = ::GetWindowTextLengthW(window_.Get());
            std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
            ::GetWindowTextW(window_.Get(), text.data(), length + 1);
            text.resize(static_cast<std::size_t>(length));
            events_.UserEditedText(text);
        }
        break;
    default:
        break;
    }
}

void Win32Control::ApplyFont() {
    if (window_)
        ::SendMessageW(window_.Get(), WM_SETFONT,
                       reinterpret_cast<WPARAM>(owner_.Backend().Font(owner_.CurrentDpi(), false)),
                       TRUE);
}

void Win32Control::SetBounds(const ui::PixelRect& bounds) {
    if (!window_)
        return;
    // A frame stays under the controls it holds, which are its siblings.
    const bool frame = design_.Kind == ui::ControlKind::Frame;
    ::SetWindowPos(window_.Get(), frame ? HWND_BOTTOM : nullptr, bounds.Left, bounds.Top,
                   bounds.Width, bounds.Height, SWP_NOACTIVATE | (frame ? 0 : SWP_NOZORDER));
}

void Win32Control::SetVisible(bool visible) {
    // The window's own flag: IsWindowVisible is false for every child of a hidden form.
    if (!window_)
        return;
    const bool now = (::GetWindowLongPtrW(window_.Get(), GWL_STYLE) & WS_VISIBLE) != 0;
    if (now != visible)
        ::ShowWindow(window_.Get(), visible ? SW_SHOWNA : SW_HIDE);
}

void Win32Control::SetEnabled(bool enabled) {
    if (window_)
        ::EnableWindow(window_.Get(), enabled);
}

void Win32Control::SetText(const std::wstring& text) {
    Send(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void Win32Control::SetChecked(bool checked) {
    Send(BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void Win32Control::SetFocus() {
    if (window_)
        ::SetFocus(window_.Get());
}

void Win32Control::AcceptDrops() {
    if (!window_ || drop_)
        return;
    drop_ = DropTarget::Register(
        Form().Backend().Apartment(), window_.Get(),
        [this](const std::vector<std::wstring>& paths) { events_.FilesDropped(paths); });
}

void Win32Control::Release() {
    if (drop_) {
        drop_->Revoke();
        drop_.Reset();
    }
    // What the window reports while it is destroyed (the focus leaving it) is no user event:
    // its handle is no longer this control's when it does.
    const WindowHandle doomed = std::move(window_);
}

// ---- Label

Win32Label::Win32Label(Win32Form& owner, ui::ControlEvents& events)
    : Win32Control(owner, {.Kind = ui::ControlKind::Label}, events) {}

void Win32Label::Command(WORD code) {
    if (!Quiet() && Handle() && code == STN_CLICKED)
        Events().UserClicked();
}

void Win32Label::ApplyFont() {
    if (Handle())
        ::SendMessageW(
            Handle(), WM_SETFONT,
            reinterpret_cast<WPARAM>(Form().Backend().Font(Form().CurrentDpi(), underline_)), TRUE);
}

HCURSOR Win32Label::Pointer() const {
    // A shared cursor of the system: not to be destroyed.
    return pointer_ == ui::MousePointer::UpArrow ? ::LoadCursorW(nullptr, IDC_UPARROW) : nullptr;
}

// Grown, a label would have the system paint only the strip it gains and keep what the old
// size showed; the whole label is painted again instead, from its text as it is now.
void Win32Label::SetBounds(const ui::PixelRect& bounds) {
    Win32Control::SetBounds(bounds);
    if (Handle())
        ::InvalidateRect(Handle(), nullptr, TRUE);
}

void Win32Label::SetForeColour(std::optional<Rgb> colour) {
    colour_ = colour ? std::optional<COLORREF>(ColourRef(*colour)) : std::nullopt;
    if (Handle())
        ::InvalidateRect(Handle(), nullptr, TRUE);
}

void Win32Label::SetUnderline(bool underline) {
    underline_ = underline;
    ApplyFont();
}

ui::PixelSize Win32Label::MeasureText(const std::wstring& text) {
    const HWND window = Handle();
    if (!window)
        return {};
    const WindowDc dc(window);
    const ScopedSelection font(dc.Get(), Form().Backend().Font(Form().CurrentDpi(), underline_));
    RECT area{0, 0, 0, 0};
    // An empty caption still has the height of a line.
    const std::wstring measured = text.empty() ? L" " : text;
    ::DrawTextW(dc.Get(), measured.c_str(), static_cast<int>(measured.size()), &area,
                DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    return {text.empty() ? 0 : area.right - area.left, area.bottom - area.top};
}

// ---- List and combo box

Win32List::Win32List(Win32Form& owner, const ui::ControlDesign& design, ui::ControlEvents& events)
    : Win32Control(owner, design, events) {}

void Win32List::Command(WORD code) {
    if (Quiet() || !Handle())
        return;
    if (Combo()) {
        if (code == CBN_SELCHANGE) {
            const auto index = static_cast<int>(::SendMessageW(Handle(), CB_GETCURSEL, 0, 0));
            Events().UserMadeCurrent(index == CB_ERR ? -1 : index);
        }
        return;
    }
    if (code == LBN_DBLCLK) {
        Events().UserDoubleClicked();
        return;
    }
    if (code != LBN_SELCHANGE)
        return;
    if (Extended()) {
        ReportSelection();
        return;
    }
    const auto index = static_cast<int>(::SendMessageW(Handle(), LB_GETCURSEL, 0, 0));
    Events().UserMadeCurrent(index == LB_ERR ? -1 : index);
}

void Win32List::ReportSelection() {
    const HWND window = Handle();
    const auto count = static_cast<int>(::SendMessageW(window, LB_GETCOUNT, 0, 0));
    std::vector<bool> selected(static_cast<std::size_t>(std::max(count, 0)), false);
    for (int i = 0; i < count; ++i)
        selected[static_cast<std::size_t>(i)] =
            ::SendMessageW(window, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0;
    const auto caret = static_cast<int>(::SendMessageW(window, LB_GETCARETINDEX, 0, 0));
    Events().UserChangedSelection(caret == LB_ERR ? -1 : caret, selected);
}

void Win32List::SetBounds(const ui::PixelRect& bounds) {
    if (!Combo()) {
        Win32Control::SetBounds(bounds);
        return;
    }
    // A drop-down list's height is that of the list it drops; the box itself is as high as
    // its font makes it. Eight entries show at a time.
    const auto item = static_cast<int>(::SendMessageW(Handle(), CB_GETITEMHEIGHT, 0, 0));
    ui::PixelRect dropped = bounds;
    dropped.Height = bounds.Height + 8 * std::max(item, 1) + 2;
    Win32Control::SetBounds(dropped);
}

// A list box that the user does not see need not have its entries in the native list, where
// each one costs a message and an allocation: it holds them until it shows. Only the native
// list's own rules are kept meanwhile: an entry inserted or removed before the current one
// moves it, the current one removed leaves none.
void Win32List::HoldWhileHidden() {
    holds_ = !Combo();
    HoldIfHiddenAndEmpty();
}

void Win32List::HoldIfHiddenAndEmpty() {
    if (!holds_ || held_ || shown_ || !Handle() || Send(LB_GETCOUNT, 0, 0) != 0)
        return;
    held_.emplace();
}

void Win32List::FillHeld() {
    Held held = std::move(*held_);
    held_.reset();
    Send(WM_SETREDRAW, FALSE, 0);
    const int count = static_cast<int>(held.texts.size());
    if (count > 0)
        Reserve(count, 64);
    for (int i = 0; i < count; ++i)
        Send(LB_INSERTSTRING, static_cast<WPARAM>(i),
             reinterpret_cast<LPARAM>(held.texts[static_cast<std::size_t>(i)].c_str()));
    for (int i = 0; i < static_cast<int>(held.selected.size()); ++i)
        if (held.selected[static_cast<std::size_t>(i)])
            SetSelected(i, true);
    if (held.current >= 0)
        SetCurrent(held.current);
    if (redraw_)
        SetRedraw(true);
}

void Win32List::SetVisible(bool visible) {
    shown_ = visible;
    if (visible && held_)
        FillHeld();
    Win32Control::SetVisible(visible);
    HoldIfHiddenAndEmpty();
}

void Win32List::Insert(int index, const std::wstring& text) {
    if (held_) {
        held_->texts.insert(held_->texts.begin() + index, text);
        if (Extended())
            held_->selected.insert(held_->selected.begin() + index, false);
        else if (held_->current >= index)
            ++held_->current;
        return;
    }
    Send(Combo() ? CB_INSERTSTRING : LB_INSERTSTRING, static_cast<WPARAM>(index),
         reinterpret_cast<LPARAM>(text.c_str()));
}

void Win32List::Remove(int index) {
    if (held_) {
        held_->texts.erase(held_->texts.begin() + index);
        if (Extended())
            held_->selected.erase(held_->selected.begin() + index);
        if (index == held_->current)
            held_->current = -1;
        else if (index < held_->current)
            --held_->current;
        return;
    }
    Send(Combo() ? CB_DELETESTRING : LB_DELETESTRING, static_cast<WPARAM>(index), 0);
}

void Win32List::Clear() {
    if (held_) {
        *held_ = {};
        return;
    }
    Send(Combo() ? CB_RESETCONTENT : LB_RESETCONTENT, 0, 0);
    HoldIfHiddenAndEmpty();
}

void Win32List::SetCurrent(int index) {
    if (held_) {
        if (!Extended() || index >= 0)
            held_->current = index;
        return;
    }
    if (Combo()) {
        Send(CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    } else if (Extended()) {
        // An extended list has no current selection of its own, only the focus rectangle.
        if (index >= 0)
            Send(LB_SETCARETINDEX, static_cast<WPARAM>(index), FALSE);
    } else {
        // -1 passes as (WPARAM)-1, which the list box takes as "no selection".
        Send(LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    }
}

void Win32List::SetSelected(int index, bool selected) {
    if (Combo() || !Extended())
        return;
    if (held_) {
        if (index >= 0 && index < static_cast<int>(held_->selected.size()))
            held_->selected[static_cast<std::size_t>(index)] = selected;
        return;
    }
    Send(LB_SETSEL, selected ? TRUE : FALSE, static_cast<LPARAM>(index));
}

void Win32List::SetRedraw(bool redraw) {
    redraw_ = redraw;
    if (!Handle() || held_)
        return;
    Send(WM_SETREDRAW, redraw ? TRUE : FALSE, 0);
    if (redraw)
        ::InvalidateRect(Handle(), nullptr, TRUE);
}

void Win32List::Reserve(int count, int characters) {
    if (held_) {
        held_->texts.reserve(held_->texts.size() + static_cast<std::size_t>(count));
        return;
    }
    Send(Combo() ? CB_INITSTORAGE : LB_INITSTORAGE, static_cast<WPARAM>(count),
         static_cast<LPARAM>(count) * characters * static_cast<LPARAM>(sizeof(wchar_t)));
}

// ---- Image and picture box

void Win32Picture::RegisterClass() {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = &Win32Picture::Procedure;
    windowClass.hInstance = Instance();
    windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = PictureClass;
    ::RegisterClassExW(&windowClass);
}

Win32Picture::Win32Picture(Win32Form& owner, const ui::ControlDesign& design,
                           ui::ControlEvents& events)
    : Win32Control(owner, design, events) {
    if (Handle())
        ::SetWindowLongPtrW(Handle(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

void Win32Picture::SetPicture(std::shared_ptr<const Image> picture) {
    coming_ = nullptr;
    picture_ = std::move(picture);
    if (Handle())
        ::InvalidateRect(Handle(), nullptr, TRUE);
}

void Win32Picture::SetComingPicture(std::function<std::shared_ptr<const Image>()> take) {
    picture_ = nullptr;
    coming_ = std::move(take);
    if (Handle())
        ::InvalidateRect(Handle(), nullptr, TRUE);
}

LRESULT CALLBACK Win32Picture::Procedure(HWND window, UINT message, WPARAM wParam,
                                         LPARAM lParam) noexcept {
    auto* self = reinterpret_cast<Win32Picture*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
    case WM_ERASEBKGND:
        return 1; // painted whole in WM_PAINT
    case WM_PAINT: {
        PAINTSTRUCT paint;
        const HDC dc = ::BeginPaint(window, &paint);
        if (self)
            self->Paint(dc, paint.rcPaint);
        ::EndPaint(window, &paint);
        return 0;
    }
    case WM_LBUTTONDBLCLK:
        if (self)
            self->Events().UserDoubleClicked();
        return 0;
    case WM_NCDESTROY:
        ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        break;
    default:
        break;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

// An image box shows the face colour of the form around nothing; a picture box the system
// window colour, which its picture covers.
void Win32Picture::Paint(HDC dc, const RECT& invalid) {
    if (auto take = std::exchange(coming_, nullptr))
        picture_ = take();
    RECT client{};
    ::GetClientRect(Handle(), &client);
    const bool stretched = Design().Kind == ui::ControlKind::ImageBox;
    if (!stretched) {
        PaintAtOwnSize(dc, invalid);
        return;
    }
    ::FillRect(dc, &client, ::GetSysColorBrush(COLOR_BTNFACE));
    if (!picture_ || picture_->Width() == 0 || picture_->Height() == 0)
        return;
    const BITMAPINFO info = InfoOf(picture_->Width(), picture_->Height());
    ::SetStretchBltMode(dc, HALFTONE);
    ::SetBrushOrgEx(dc, 0, 0, nullptr);
    ::StretchDIBits(dc, 0, 0, client.right, client.bottom, 0, 0, picture_->Width(),
                    picture_->Height(), picture_->Row(0), &info, DIB_RGB_COLORS, SRCCOPY);
}

// A picture at its own size may be far larger than the screen (the viewer's window is as large
// as its picture): only the rows and columns of it that are to be painted again go to the
// device, so the cost follows what shows, not the picture's size.
// The system window colour fills only what the picture leaves: a screenful written once.
void Win32Picture::PaintAtOwnSize(HDC dc, const RECT& invalid) const {
    RECT part{};
    if (picture_ && picture_->Width() > 0 && picture_->Height() > 0) {
        const RECT whole{0, 0, picture_->Width(), picture_->Height()};
        if (::IntersectRect(&part, &whole, &invalid)) {
            const int rows = part.bottom - part.top;
            const BITMAPINFO info = InfoOf(picture_->Width(), rows);
            ::SetDIBitsToDevice(dc, part.left, part.top, static_cast<DWORD>(part.right - part.left),
                                static_cast<DWORD>(rows), part.left, 0, 0, static_cast<UINT>(rows),
                                picture_->Row(part.top), &info, DIB_RGB_COLORS);
            ::ExcludeClipRect(dc, part.left, part.top, part.right, part.bottom);
        }
    }
    ::FillRect(dc, &invalid, ::GetSysColorBrush(COLOR_WINDOW));
}

// A 24-bit picture of `rows` rows top-down, as the Image holds them.
BITMAPINFO Win32Picture::InfoOf(int width, int rows) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -rows;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

} // namespace varonel::win32
