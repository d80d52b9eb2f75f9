// The input box: a dialog whose template is built in memory, so that it needs no resource and
// gets the dialog manager's keys (Enter for OK, Escape for Cancel, Tab between the fields).
#include "platform/win32/Win32Desktop.h"

#include <cstdint>
#include <string>
#include <vector>
#include <windows.h>

namespace varonel::win32 {
namespace {

constexpr WORD PromptId = 100;
constexpr WORD TextId = 101;
// These are the system's predefined class atoms, which stand in an item where a class name could
// be written out.
constexpr WORD ButtonAtom = 0x0080;
constexpr WORD EditAtom = 0x0081;
constexpr WORD StaticAtom = 0x0082;

// A DLGTEMPLATE and its items as the system reads them: WORDs, each item starting on a DWORD.
class Template {
public:
    // Call this once and before any Item: `items` must equal the number of Item calls that follow,
    // and `style` must include DS_SETFONT, since the font fields are written regardless.
    void Dialog(DWORD style, WORD items, short width, short height, std::wstring_view title) {
        Dword(style);
        Dword(0); // extended style
        words_.push_back(items);
        Shorts({0, 0, width, height});
        words_.push_back(0); // no menu
        words_.push_back(0); // the system's dialog class
        Text(title);
        words_.push_back(9); // DS_SETFONT: point size, then the face
        Text(L"ＭＳ ゴシック");
    }

    void Item(DWORD style, short x, short y, short width, short height, WORD id, WORD atom,
              std::wstring_view text = {}) {
        // An odd count of WORDs is not on a DWORD boundary. An item without text takes 13 words,
        // so one that starts at index 28 ends at 41 and the next gets one zero.
        while (words_.size() % 2 != 0)
            words_.push_back(0);
        Dword(style | WS_CHILD | WS_VISIBLE);
        Dword(0);
        Shorts({x, y, width, height});
        words_.push_back(id);
        // 0xFFFF tells the system that an atom follows instead of a class name.
        words_.push_back(0xFFFF);
        words_.push_back(atom);
        Text(text);
        words_.push_back(0); // no creation data
    }

    // Points into the vector, so it holds only until the next Item call or the end of the
    // Template.
    const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

private:
    void Dword(DWORD value) {
        // Low word first, as a DWORD lies in memory: 0x00010002 becomes 0x0002, 0x0001.
        words_.push_back(static_cast<WORD>(value & 0xFFFF));
        words_.push_back(static_cast<WORD>(value >> 16));
    }
    void Shorts(std::initializer_list<short> values) {
        for (const short v : values)
            words_.push_back(static_cast<WORD>(v));
    }
    void Text(std::wstring_view text) {
        words_.insert(words_.end(), text.begin(), text.end());
        words_.push_back(0);
    }

    std::vector<WORD> words_;
};

struct InputState {
    std::wstring prompt;
    std::wstring text;
    bool confirmed = false;
};

std::wstring TextOf(HWND window) {
    const int length = ::GetWindowTextLengthW(window);
    // One character more for the terminating zero that the call writes; the resize below drops it
    // again.
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    ::GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

// Messages can arrive before WM_INITDIALOG has stored the state pointer, so it may still be null.
// The edit field's notifications also come as WM_COMMAND, and their id lets them fall through to
// FALSE.
INT_PTR CALLBACK InputProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    if (message == WM_INITDIALOG) {
        ::SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        const auto* state = reinterpret_cast<const InputState*>(lParam);
        ::SetDlgItemTextW(dialog, PromptId, state->prompt.c_str());
        ::SetDlgItemTextW(dialog, TextId, state->text.c_str());
        const HWND field = ::GetDlgItem(dialog, TextId);
        ::SendMessageW(field, EM_SETSEL, 0, -1);
        ::SetFocus(field);
        return FALSE; // the focus is set
    }
    if (message != WM_COMMAND)
        return FALSE;
    auto* state = reinterpret_cast<InputState*>(::GetWindowLongPtrW(dialog, DWLP_USER));
    const WORD id = LOWORD(wParam);
    if (id == IDOK && state) {
        state->text = TextOf(::GetDlgItem(dialog, TextId));
        state->confirmed = true;
    }
    if (id == IDOK || id == IDCANCEL) {
        ::EndDialog(dialog, id);
        return TRUE;
    }
    return FALSE;
}

} // namespace

std::optional<std::wstring> Win32Dialogs::Input(std::wstring_view prompt,
                                                std::wstring_view initial) {
    Template dialog;
    // The 4 counts the Item calls below, whose order is also the Tab order.
    dialog.Dialog(DS_MODALFRAME | DS_CENTER | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU, 4,
                  240, 84, L"Varonel");
    dialog.Item(SS_LEFT | SS_NOPREFIX, 7, 7, 170, 48, PromptId, StaticAtom);
    dialog.Item(BS_DEFPUSHBUTTON | WS_TABSTOP, 184, 7, 50, 14, IDOK, ButtonAtom, L"OK");
    dialog.Item(BS_PUSHBUTTON | WS_TABSTOP, 184, 25, 50, 14, IDCANCEL, ButtonAtom, L"キャンセル");
    dialog.Item(ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 7, 62, 226, 14, TextId, EditAtom);
    // The procedure writes into this local through a pointer, which stays valid because the call
    // below returns only once the dialog has ended.
    InputState state{std::wstring(prompt), std::wstring(initial)};
    ::DialogBoxIndirectParamW(::GetModuleHandleW(nullptr), dialog.Get(), ::GetActiveWindow(),
                              &InputProcedure, reinterpret_cast<LPARAM>(&state));
    // Cancel and a dialog that could not be created both end here, while OK on an empty field
    // returns an empty string.
    if (!state.confirmed)
        return std::nullopt;
    return state.text;
}

} // namespace varonel::win32
