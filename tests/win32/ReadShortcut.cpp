// Test helper for the black-box runs: prints what the shell finds in the user's Startup
// folder's "Varonel Start Up.lnk", read through the shell link object, as UTF-8: the target,
// the arguments and the stored show command, one per line; "none" when there is no such
// shortcut. With the argument "folder" it prints the Startup folder's path instead.
#include "platform/win32/Handles.h"
#include "win32/ShortcutFile.h"

#include <cstdio>
#include <cstring>
#include <shlobj.h>
#include <string>
#include <windows.h>

namespace {

void PrintLine(const std::wstring& text) {
    const int size =
        ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, bytes.data(), size, nullptr, nullptr);
    std::printf("%s\n", bytes.c_str());
}

} // namespace

int main(int argc, char** argv) {
    varonel::win32::ComApartment com;
    if (!com.Join())
        return 2;
    wchar_t folder[MAX_PATH] = {};
    if (FAILED(::SHGetFolderPathW(nullptr, CSIDL_STARTUP, nullptr, SHGFP_TYPE_CURRENT, folder)))
        return 2;
    if (argc > 1 && std::strcmp(argv[1], "folder") == 0) {
        PrintLine(folder);
        return 0;
    }
    const std::wstring path = std::wstring(folder) + L"\\Varonel Start Up.lnk";
    if (::GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
        std::puts("none");
        return 0;
    }
    const auto fields = varonel::testing::ReadShortcut(path);
    if (!fields)
        return 1;
    PrintLine(fields->Target);
    PrintLine(fields->Arguments);
    PrintLine(std::to_wstring(fields->ShowCommand));
    return 0;
}
