#pragma once
// Reads a shortcut file back through the shell link object, as the shell does at logon.

#include "platform/win32/Handles.h"

#include <optional>
#include <shlobj.h>
#include <string>

namespace varonel::testing {

struct ShortcutFields {
    std::wstring Target;
    std::wstring Arguments;
    // As the file's header stores it. The shell link object reads back only the three values
    // the file format names (normal, maximised, minimised): it gives SW_SHOW as SW_SHOWNORMAL.
    int ShowCommand = 0;
    std::wstring WorkingFolder;
    std::wstring Description;
    WORD HotKey = 0;
};

// Nothing when the file cannot be loaded as a shortcut.
inline std::optional<ShortcutFields> ReadShortcut(const std::wstring& path) {
    win32::ComPtr<IShellLinkW> link;
    win32::ComPtr<IPersistFile> file;
    if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                  reinterpret_cast<void**>(link.Put()))) ||
        FAILED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(file.Put()))) ||
        FAILED(file->Load(path.c_str(), STGM_READ)))
        return std::nullopt;
    // Wide: a target the code page cannot hold reads back as the shell keeps it.
    wchar_t text[MAX_PATH * 2] = {};
    ShortcutFields fields;
    // The path as stored, not one the shell would search for when the target is missing.
    link->GetPath(text, MAX_PATH * 2, nullptr, SLGP_RAWPATH);
    fields.Target = text;
    text[0] = L'\0';
    link->GetArguments(text, MAX_PATH * 2);
    fields.Arguments = text;
    text[0] = L'\0';
    link->GetWorkingDirectory(text, MAX_PATH * 2);
    fields.WorkingFolder = text;
    text[0] = L'\0';
    link->GetDescription(text, MAX_PATH * 2);
    fields.Description = text;
    link->GetHotkey(&fields.HotKey);
    win32::FileHandle raw(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                        OPEN_EXISTING, 0, nullptr));
    constexpr LONG ShowCommandOffset = 0x3C;
    DWORD show = 0, got = 0;
    if (!raw ||
        ::SetFilePointer(raw.Get(), ShowCommandOffset, nullptr, FILE_BEGIN) ==
            INVALID_SET_FILE_POINTER ||
        !::ReadFile(raw.Get(), &show, sizeof show, &got, nullptr) || got != sizeof show)
        return std::nullopt;
    fields.ShowCommand = static_cast<int>(show);
    return fields;
}

} // namespace varonel::testing
