// Test helper: a small window that holds a shell file list and lets the mouse drag it away, as
// a file window of the shell does. The black-box runs press the mouse on it, move the pointer
// onto a window of the program and release it there.
//
//   drag_source.exe PATH...
//
// The window shows at the screen's top-left corner, 160 x 100 pixels, titled "drag source".
// Once a drag ends it prints "dropped" or "cancelled" and the program ends.
#include "win32/FileDropData.h"

#include <cstdio>
#include <ole2.h>
#include <shellapi.h>
#include <string>
#include <vector>
#include <windows.h>

namespace {

std::vector<std::wstring> Paths;

// COM interfaces have no virtual destructor: their objects go through Release.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// Drops when the left button comes up, gives up on Escape; the system's pointers meanwhile.
class Source final : public IDropSource {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) noexcept override {
        if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDropSource)) {
            *object = static_cast<IDropSource*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() noexcept override { return 2; }
    ULONG STDMETHODCALLTYPE Release() noexcept override { return 1; }
    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escape, DWORD keys) noexcept override {
        if (escape)
            return DRAGDROP_S_CANCEL;
        return (keys & MK_LBUTTON) ? S_OK : DRAGDROP_S_DROP;
    }
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) noexcept override {
        return DRAGDROP_S_USEDEFAULTCURSORS;
    }
};

#pragma GCC diagnostic pop

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    switch (message) {
    case WM_LBUTTONDOWN: {
        varonel::testing::FileDropData data(Paths);
        Source source;
        DWORD effect = DROPEFFECT_NONE;
        const HRESULT result = ::DoDragDrop(&data, &source, DROPEFFECT_COPY, &effect);
        std::puts(result == DRAGDROP_S_DROP && effect != DROPEFFECT_NONE ? "dropped" : "cancelled");
        std::fflush(stdout);
        ::DestroyWindow(window);
        return 0;
    }
    case WM_DESTROY:
        ::PostQuitMessage(0);
        return 0;
    default:
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace

int main() {
    int count = 0;
    wchar_t** arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    for (int i = 1; i < count; ++i)
        Paths.emplace_back(arguments[i]);
    ::LocalFree(arguments);
    if (::OleInitialize(nullptr) != S_OK)
        return 2;

    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &Procedure;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = L"Varonel.TestDragSource";
    ::RegisterClassExW(&windowClass);
    const HWND window = ::CreateWindowExW(WS_EX_TOPMOST, windowClass.lpszClassName, L"drag source",
                                          WS_POPUP | WS_BORDER | WS_VISIBLE, 0, 0, 160, 100,
                                          nullptr, nullptr, windowClass.hInstance, nullptr);
    if (!window)
        return 3;
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    ::OleUninitialize();
    return 0;
}
