// A DLL planted beside a program under a system DLL's name, as a downloaded file in the
// Downloads folder could be: when anything loads it, it leaves NAME.loaded beside itself, so
// the black-box run sees that the program's search reached its folder.
#include <string>
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason != DLL_PROCESS_ATTACH)
        return TRUE;
    wchar_t path[MAX_PATH];
    const DWORD length = ::GetModuleFileNameW(instance, path, MAX_PATH);
    if (length == 0 || length == MAX_PATH)
        return FALSE;
    std::wstring marker(path, length);
    marker += L".loaded";
    const HANDLE file = ::CreateFileW(marker.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE)
        ::CloseHandle(file);
    return FALSE; // loaded no further: it exports nothing the program could call
}
