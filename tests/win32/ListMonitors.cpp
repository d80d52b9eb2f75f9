// Test helper: prints the monitors as the program sees them, one a line, the primary first,
// each written WxH+X+Y, so that a black-box run can wait until Wine has taken in a new
// arrangement. With "version", prints what the system says its version is, to the program
// through its manifest (GetVersionExW) and itself (RtlGetVersion).
#include <cstdio>
#include <cstring>
#include <windows.h>

namespace {

BOOL CALLBACK Print(HMONITOR monitor, HDC, LPRECT, LPARAM primaryPass) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!::GetMonitorInfoW(monitor, &info))
        return TRUE;
    const bool primary = (info.dwFlags & MONITORINFOF_PRIMARY) != 0;
    if (primary != (primaryPass != 0))
        return TRUE;
    const RECT& r = info.rcMonitor;
    std::printf("%ldx%ld%+ld%+ld\n", r.right - r.left, r.bottom - r.top, r.left, r.top);
    return TRUE;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "version") == 0) {
        OSVERSIONINFOW told{};
        told.dwOSVersionInfoSize = sizeof told;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
        ::GetVersionExW(&told);
#pragma GCC diagnostic pop
        using Call = LONG(WINAPI*)(OSVERSIONINFOW*);
        OSVERSIONINFOW own{};
        own.dwOSVersionInfoSize = sizeof own;
        const auto call = reinterpret_cast<Call>(reinterpret_cast<void*>(
            ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "RtlGetVersion")));
        if (call)
            call(&own);
        std::printf("GetVersionEx %lu.%lu.%lu RtlGetVersion %lu.%lu.%lu\n", told.dwMajorVersion,
                    told.dwMinorVersion, told.dwBuildNumber, own.dwMajorVersion, own.dwMinorVersion,
                    own.dwBuildNumber);
        return 0;
    }
    // Joining the desktop starts it if it is not running: under Wine it is the desktop that
    // reads the monitors from the X server into what every program is told.
    ::GetDesktopWindow();
    ::EnumDisplayMonitors(nullptr, nullptr, Print, 1);
    ::EnumDisplayMonitors(nullptr, nullptr, Print, 0);
    return 0;
}
