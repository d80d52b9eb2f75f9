#include "platform/win32/Win32Profile.h"

#include "platform/Ansi.h"
#include "platform/AnsiText.h"

#include <string>
#include <windows.h>

namespace varonel::win32 {

bool Win32Profile::Reachable(const std::wstring& path) {
    if (!ansi::Encode(path))
        return false;
    // Asked for no buffer, the system gives the size the full path needs, its zero included.
    const DWORD needed = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    return needed != 0 && needed <= LongestProfilePath + 1;
}

std::wstring Win32Profile::Read(std::wstring_view section, std::wstring_view key,
                                const std::wstring& path, std::size_t bufferBytes) {
    const auto ansiSection = ansi::Encode(section);
    const auto ansiKey = ansi::Encode(key);
    const auto ansiPath = ansi::Encode(path);
    // A settings file whose path has no ANSI form cannot be reached by the ANSI profile
    // functions at all: it reads as missing.
    if (!ansiSection || !ansiKey || !ansiPath || bufferBytes == 0 || !Reachable(path))
        return {};
    std::string buffer(bufferBytes, '\0');
    const DWORD copied =
        ::GetPrivateProfileStringA(ansiSection->c_str(), ansiKey->c_str(), "", buffer.data(),
                                   static_cast<DWORD>(bufferBytes), ansiPath->c_str());
    if (copied == 0)
        return {};
    const std::string_view value(buffer.data(), std::min<std::size_t>(copied, bufferBytes - 1));
    return ansi::Decode(ansi::DropSplitCharacter(value.substr(0, value.find('\0'))));
}

WriteStatus Win32Profile::Write(std::wstring_view section, std::wstring_view key,
                                std::wstring_view value, const std::wstring& path) {
    const auto ansiSection = ansi::Encode(section);
    const auto ansiKey = ansi::Encode(key);
    const auto ansiValue = ansi::Encode(value);
    const auto ansiPath = ansi::Encode(path);
    if (!ansiSection || !ansiKey || !ansiValue || !ansiPath)
        return WriteStatus::Unrepresentable;
    // Beyond the reach of the profile functions Wine reports success and stores nothing.
    if (!Reachable(path))
        return WriteStatus::Failed;
    return ::WritePrivateProfileStringA(ansiSection->c_str(), ansiKey->c_str(), ansiValue->c_str(),
                                        ansiPath->c_str())
               ? WriteStatus::Written
               : WriteStatus::Failed;
}

} // namespace varonel::win32
