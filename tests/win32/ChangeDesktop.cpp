// Test helper: what another program or the user does to the desktop, one step per pair of
// arguments, in order:
//   wallpaper PATH   registers PATH as the desktop's wallpaper, as any other program may
//   size W H         changes the display to W x H pixels, which tells every window
//   off N            switches monitor N (\\.\DISPLAYN) off, as the display settings do
//   on N W H X Y     switches monitor N on again at W x H, its top-left corner at (X, Y)
// Exits 0 when every step succeeded.
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <windows.h>

namespace {

bool SetWallpaper(const wchar_t* path) {
    std::wstring text(path);
    return ::SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, text.data(),
                                   SPIF_UPDATEINIFILE | SPIF_SENDCHANGE) != FALSE;
}

bool ChangeSize(const wchar_t* width, const wchar_t* height) {
    DEVMODEW mode{};
    mode.dmSize = sizeof mode;
    mode.dmPelsWidth = static_cast<DWORD>(std::wcstoul(width, nullptr, 10));
    mode.dmPelsHeight = static_cast<DWORD>(std::wcstoul(height, nullptr, 10));
    mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
    return ::ChangeDisplaySettingsExW(nullptr, &mode, nullptr, 0, nullptr) ==
           DISP_CHANGE_SUCCESSFUL;
}

// Changes that monitor alone, the others staying as they are now, which tells every window.
bool ChangeMonitor(const wchar_t* number, DWORD width, DWORD height, LONG x, LONG y) {
    const std::wstring device = std::wstring(L"\\\\.\\DISPLAY") + number;
    DEVMODEW mode{};
    mode.dmSize = sizeof mode;
    mode.dmFields = DM_POSITION | DM_PELSWIDTH | DM_PELSHEIGHT;
    mode.dmPelsWidth = width; // 0 x 0 switches it off
    mode.dmPelsHeight = height;
    mode.dmPosition.x = x;
    mode.dmPosition.y = y;
    return ::ChangeDisplaySettingsExW(device.c_str(), &mode, nullptr, 0, nullptr) ==
           DISP_CHANGE_SUCCESSFUL;
}

long Number(const wchar_t* text) {
    return std::wcstol(text, nullptr, 10);
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::wstring step = argv[i];
        bool done = false;
        if (step == L"wallpaper" && i + 1 < argc) {
            done = SetWallpaper(argv[++i]);
        } else if (step == L"off" && i + 1 < argc) {
            done = ChangeMonitor(argv[i + 1], 0, 0, 0, 0);
            i += 1;
        } else if (step == L"on" && i + 5 < argc) {
            done = ChangeMonitor(argv[i + 1], static_cast<DWORD>(Number(argv[i + 2])),
                                 static_cast<DWORD>(Number(argv[i + 3])), Number(argv[i + 4]),
                                 Number(argv[i + 5]));
            i += 5;
        } else if (step == L"size" && i + 2 < argc) {
            done = ChangeSize(argv[i + 1], argv[i + 2]);
            i += 2;
        }
        if (!done) {
            std::fwprintf(stderr, L"change_desktop: %ls failed\n", step.c_str());
            return 1;
        }
    }
    return 0;
}
