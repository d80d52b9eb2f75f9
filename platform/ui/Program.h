#pragma once
// The program's own main. The entry point of the Windows build sits with the Win32 code and
// makes its services and toolkit; it then hands them here, to the program above every platform
// folder (app/), and so needs nothing of the program but this declaration.

#include "platform/Platform.h"
#include "platform/ui/Application.h"

namespace varonel {

// Runs the program on `os` and `ui` until it ends; the process's exit code.
int ProgramMain(const Platform& os, ui::Application& ui);

} // namespace varonel
