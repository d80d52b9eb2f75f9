// The program's entry point on Windows.
#include "core/Startup.h"
#include "platform/win32/Win32Platform.h"
#include "windows/Windows.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    varonel::win32::Win32Platform platform;
    varonel::App app{platform.Services(), {}};
    varonel::Windows windows(app);
    if (varonel::Main(app) == varonel::Outcome::RunWindows)
        app.Os.ui.Run(); // until the last loaded window is unloaded
    return 0;
}
