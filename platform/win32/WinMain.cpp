// The program's entry point on Windows.
#include "core/Startup.h"
#include "platform/win32/Win32Platform.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    varonel::win32::Win32Platform platform;
    varonel::App app{platform.Services(), {}};
    if (varonel::Main(app) == varonel::Outcome::EndProcess)
        return 0;
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    return 0;
}
