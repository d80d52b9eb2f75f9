// Test helper: what another program or the user does to the desktop, one step per pair of
// arguments, in order:
//   wallpaper PATH   registers PATH as the desktop's wallpaper, as any other program may
//   size W H         changes the display to W x H pixels, which tells every window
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

} // namespace

int wmain(int argc, wchar_t** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::wstring step = argv[i];
        bool done = false;
        if (step == L"wallpaper" && i + 1 < argc) {
            done = SetWallpaper(argv[++i]);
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
