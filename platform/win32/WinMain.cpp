// The program's entry point on Windows: the Win32 services and toolkit, handed to the program.
#include "platform/ui/Program.h"
#include "platform/win32/Win32Platform.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    varonel::win32::Win32Platform platform;
    return varonel::ProgramMain(platform.Services(), platform.ui);
}
