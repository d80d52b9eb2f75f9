// Test helper: a windowless program that stays alive for the given number of seconds, so a
// Wine virtual desktop started with it stays up long enough for a screenshot.
#include <cstdlib>
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR arguments, int) {
    const int seconds = std::atoi(arguments);
    ::Sleep(static_cast<DWORD>(seconds > 0 ? seconds : 10) * 1000);
    return 0;
}
