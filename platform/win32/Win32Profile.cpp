#include "platform/win32/Win32Profile.h"

#include "platform/Ansi.h"
#include "platform/AnsiText.h"
#include "platform/ProfileText.h"
#include "platform/TextFile.h"
#include "platform/win32/Handles.h"
#include "platform/win32/Win32Files.h"

#include <string>
#include <windows.h>

namespace varonel::win32 {
namespace {

// Enough for any value a settings file holds in one line.
constexpr DWORD WideBufferChars = 32768;

bool HasAnsiForm(std::wstring_view text) {
    return ansi::Encode(text).has_value();
}

struct FileBytes {
    bool Found = false;
    bool Read = false;
    std::string Bytes;
};

FileBytes ReadSettingsBytes(const std::wstring& path, DWORD limit = MAXDWORD) {
    FileBytes file;
    FileHandle handle(::CreateFileW(path.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!handle) {
        const DWORD error = ::GetLastError();
        file.Found = error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
        return file;
    }
    file.Found = true;
    char piece[4096];
    while (file.Bytes.size() < limit) {
        DWORD got = 0;
        if (!::ReadFile(handle.Get(), piece, sizeof piece, &got, nullptr))
            return file;
        if (got == 0)
            break;
        file.Bytes.append(piece, got);
    }
    file.Read = true;
    return file;
}

bool IsUtf16File(const std::wstring& path) {
    return profile::IsUtf16(ReadSettingsBytes(path, 2).Bytes);
}

bool WriteBytesTo(const std::wstring& path, const std::string& bytes) {
    FileHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return false;
    DWORD wrote = 0;
    return (bytes.empty() || (::WriteFile(file.Get(), bytes.data(),
                                          static_cast<DWORD>(bytes.size()), &wrote, nullptr) &&
                              wrote == bytes.size())) &&
           ::FlushFileBuffers(file.Get());
}

// The profile functions may keep a file's content for as long as its time of last writing is
// unchanged; files this program replaces under them get a time of their own that no earlier
// version had, so a kept content is never taken for the new one.
void GiveNewWriteTime(const std::wstring& path) {
    static ULONGLONG last = 0;
    FILETIME now{};
    ::GetSystemTimeAsFileTime(&now);
    ULONGLONG time = (ULONGLONG{now.dwHighDateTime} << 32) | now.dwLowDateTime;
    time = last = std::max(time, last + 1);
    const FILETIME stamp{static_cast<DWORD>(time), static_cast<DWORD>(time >> 32)};
    FileHandle file(::CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file)
        ::SetFileTime(file.Get(), nullptr, nullptr, &stamp);
}

// One call of the profile functions on `path`: the ANSI one where it reaches everything whole
// (the file in its ANSI form), else the wide one.
bool CallWrite(std::wstring_view section, std::wstring_view key, std::wstring_view value,
               const std::wstring& path, bool utf16) {
    const auto ansiSection = ansi::Encode(section);
    const auto ansiKey = ansi::Encode(key);
    const auto ansiValue = ansi::Encode(value);
    const auto ansiPath = ansi::Encode(path);
    if (!utf16 && ansiSection && ansiKey && ansiValue && ansiPath)
        return ::WritePrivateProfileStringA(ansiSection->c_str(), ansiKey->c_str(),
                                            ansiValue->c_str(), ansiPath->c_str()) != FALSE;
    return ::WritePrivateProfileStringW(std::wstring(section).c_str(), std::wstring(key).c_str(),
                                        std::wstring(value).c_str(), path.c_str()) != FALSE;
}

} // namespace

bool Win32Profile::Reachable(const std::wstring& path) {
    // Asked for no buffer, the system gives the size the full path needs, its zero included.
    const DWORD needed = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    return needed != 0 && needed <= LongestProfilePath + 1;
}

std::wstring Win32Profile::Read(std::wstring_view section, std::wstring_view key,
                                const std::wstring& path, std::size_t bufferBytes) {
    if (bufferBytes == 0 || !Reachable(path))
        return {};
    const bool utf16 = IsUtf16File(path);
    const auto ansiSection = ansi::Encode(section);
    const auto ansiKey = ansi::Encode(key);
    const auto ansiPath = ansi::Encode(path);
    if (!utf16 && ansiSection && ansiKey && ansiPath) {
        std::string buffer(bufferBytes, '\0');
        const DWORD copied =
            ::GetPrivateProfileStringA(ansiSection->c_str(), ansiKey->c_str(), "", buffer.data(),
                                       static_cast<DWORD>(bufferBytes), ansiPath->c_str());
        if (copied == 0)
            return {};
        const std::string_view value(buffer.data(), std::min<std::size_t>(copied, bufferBytes - 1));
        return ansi::Decode(ansi::DropSplitCharacter(value.substr(0, value.find('\0'))));
    }
    std::wstring buffer(WideBufferChars, L'\0');
    const DWORD copied =
        ::GetPrivateProfileStringW(std::wstring(section).c_str(), std::wstring(key).c_str(), L"",
                                   buffer.data(), WideBufferChars, path.c_str());
    const std::wstring value = buffer.substr(0, std::min<DWORD>(copied, WideBufferChars - 1));
    if (utf16)
        return profile::CutToUnits(value, bufferBytes - 1);
    // The ANSI form read through the wide call: cut where the ANSI call would have cut.
    const auto bytes = ansi::Encode(value);
    if (!bytes)
        return {};
    return ansi::Decode(
        ansi::DropSplitCharacter(std::string_view(*bytes).substr(0, bufferBytes - 1)));
}

WriteStatus Win32Profile::Write(std::wstring_view section, std::wstring_view key,
                                std::wstring_view value, const std::wstring& path) {
    // Beyond the reach of the profile functions Wine reports success and stores nothing.
    if (!Reachable(path))
        return WriteStatus::Failed;
    const FileBytes old = ReadSettingsBytes(path);
    if (old.Found && !old.Read)
        return WriteStatus::Failed;
    // Only a value the code page cannot hold turns the file to UTF-16; the wide functions
    // would write it to an ANSI file as look-alikes and "?".
    const bool utf16 = profile::IsUtf16(old.Bytes) || !HasAnsiForm(section) || !HasAnsiForm(key) ||
                       !HasAnsiForm(value);
    const std::wstring before = profile::DecodeFile(old.Bytes);
    const std::string start =
        utf16 && !profile::IsUtf16(old.Bytes) ? profile::EncodeUtf16File(before) : old.Bytes;
    // The calls go to a copy beside the file, which replaces it only once it holds every key
    // it held and the new value: a full disk cuts the copy, never the file.
    // A path so deep that no name beside it is in reach gets the calls itself, as it always did.
    if (!Reachable(path + L".~new")) {
        if (start != old.Bytes && !WriteBytesTo(path, start))
            return WriteStatus::Failed;
        return CallWrite(section, key, value, path, utf16) ? WriteStatus::Written
                                                           : WriteStatus::Failed;
    }
    const bool replaced = ReplaceFileBeside(path, [&](const std::wstring& temporary) {
        if (!Reachable(temporary) || !WriteBytesTo(temporary, start))
            return false;
        GiveNewWriteTime(temporary);
        if (!CallWrite(section, key, value, temporary, utf16))
            return false;
        const FileBytes written = ReadSettingsBytes(temporary);
        if (!written.Read || !profile::KeptEverything(before, profile::DecodeFile(written.Bytes),
                                                      section, key, value))
            return false;
        GiveNewWriteTime(temporary);
        return true;
    });
    return replaced ? WriteStatus::Written : WriteStatus::Failed;
}

} // namespace varonel::win32
