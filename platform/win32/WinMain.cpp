// The program's entry point on Windows: the Win32 services and toolkit, handed to the program.
#include "platform/ui/Program.h"
#include "platform/win32/Win32Platform.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    // OLE, the shell and what they load are bound when first used, by name: looked for in the
    // program's folder first, a DLL of that name downloaded beside Varonel.exe would run as
    // the program. Only the system folder is searched, before anything can be loaded.
    ::SetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
    varonel::win32::Win32Platform platform;
    return varonel::ProgramMain(platform.Services(), platform.ui);
}
