// Test and benchmark helper: a windowless program that stays alive for the given number of
// seconds. It joins the desktop, so that while it runs the desktop (under Wine, its explorer
// process) stays up for a screenshot, and each program started meanwhile finds it there
// instead of waiting for a new one.
#include <cstdlib>
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR arguments, int) {
    ::GetDesktopWindow();
    const int seconds = std::atoi(arguments);
    ::Sleep(static_cast<DWORD>(seconds > 0 ? seconds : 10) * 1000);
    return 0;
}
