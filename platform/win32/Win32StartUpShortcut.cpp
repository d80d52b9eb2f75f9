#include "platform/win32/Win32StartUpShortcut.h"

#include "platform/Ansi.h"
#include "platform/win32/Handles.h"
#include "platform/win32/Win32Files.h"

#include <cstring>
#include <optional>

namespace varonel::win32 {
namespace {

struct ShortcutPlace {
    ShortcutResult Found = ShortcutResult::Done; // Done: `Path` is where the shortcut goes
    std::wstring Path;
};

// Where the shortcut goes, found anew at each call.
ShortcutPlace FindShortcut(int folder) {
    ItemIdList list;
    // Only the list decides whether the folder is known; the call's own result is not looked at.
    ::SHGetSpecialFolderLocation(nullptr, folder, list.Put());
    if (!list)
        return {ShortcutResult::NoFolder, {}};
    char path[MAX_PATH + 1] = {};
    const bool converted = ::SHGetPathFromIDListA(list.Get(), path) != FALSE;
    list.Reset();
    // A folder without a file-system path cannot hold the file. A "?" is the stand-in the
    // conversion puts for a character the code page lacks: no real path holds one, and the
    // path it is in names some other folder.
    if (!converted || path[0] == '\0' || std::strchr(path, '?'))
        return {ShortcutResult::Failed, {}};
    // Decoded before the backslash test: the second byte of a double-byte character can be
    // the backslash's own byte.
    return {ShortcutResult::Done, StartUpShortcutPath(ansi::Decode(path))};
}

// The link's fields in the fixed order; the file is saved by the caller.
bool SetUpLink(IShellLinkA& link, const std::string& target, const std::string& argument) {
    return SUCCEEDED(link.SetPath(target.c_str())) &&
           SUCCEEDED(link.SetArguments(argument.c_str())) &&
           SUCCEEDED(link.SetShowCmd(ShortcutShowCommand)) &&
           SUCCEEDED(link.Resolve(nullptr, SLR_UPDATE));
}

// The volume a path lies on, as the system names it ("C:\\", a mount point, a share).
std::wstring VolumeOf(const std::wstring& path) {
    std::wstring volume(path.size() + 2, L'\0');
    if (!::GetVolumePathNameW(path.c_str(), volume.data(), static_cast<DWORD>(volume.size())))
        return {};
    volume.resize(volume.find(L'\0'));
    return volume;
}

std::wstring FolderOf(const std::wstring& path) {
    return path.substr(0, path.rfind(L'\\') + 1);
}

// Where the new shortcut is made before it is moved into the Startup folder: never that folder
// itself, whose every file the shell opens at logon, so that a save cut short leaves nothing
// there. The user's temporary folder, or else the program's own, when one is on the Startup
// folder's volume, so that the move is a rename; else the temporary folder all the same, and
// the move copies.
std::wstring TemporaryFolderFor(const std::wstring& shortcut, const std::wstring& target) {
    wchar_t temp[MAX_PATH + 1] = {};
    const DWORD length = ::GetTempPathW(MAX_PATH + 1, temp);
    std::wstring temporary = length > 0 && length <= MAX_PATH ? std::wstring(temp, length) : L"";
    if (!temporary.empty() && temporary.back() != L'\\')
        temporary += L'\\';
    const std::wstring volume = VolumeOf(FolderOf(shortcut));
    const auto sameVolume = [&volume](const std::wstring& folder) {
        return !folder.empty() && !volume.empty() &&
               ::CompareStringOrdinal(VolumeOf(folder).c_str(), -1, volume.c_str(), -1, TRUE) ==
                   CSTR_EQUAL;
    };
    if (sameVolume(temporary))
        return temporary;
    if (const std::wstring program = FolderOf(target); sameVolume(program))
        return program;
    return temporary.empty() ? FolderOf(target) : temporary;
}

} // namespace

ShortcutResult Win32StartUpShortcut::MakeStartUpShortcut(const std::wstring& target,
                                                         std::wstring_view argument) {
    const ShortcutPlace place = FindShortcut(folder_);
    if (place.Found != ShortcutResult::Done)
        return place.Found;
    // IShellLinkA takes ANSI text; a "?" in place of a missing character would point the
    // shortcut at a file that is not the program.
    const std::optional<std::string> ansiTarget = ansi::Encode(target);
    const std::optional<std::string> ansiArgument = ansi::Encode(argument);
    if (!ansiTarget || !ansiArgument)
        return ShortcutResult::Failed;

    ComPtr<IShellLinkA> link;
    if (!com_.Join() ||
        FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                  reinterpret_cast<void**>(link.Put()))))
        return ShortcutResult::Failed;
    ComPtr<IPersistFile> file;
    if (FAILED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(file.Put()))) ||
        !SetUpLink(*link.Get(), *ansiTarget, *ansiArgument))
        return ShortcutResult::Failed;
    const bool saved = ReplaceFileFrom(place.Path, TemporaryFolderFor(place.Path, target),
                                       [&file](const std::wstring& temporary) {
                                           return SUCCEEDED(file->Save(temporary.c_str(), FALSE));
                                       });
    return saved ? ShortcutResult::Done : ShortcutResult::Failed;
}

ShortcutResult Win32StartUpShortcut::DeleteStartUpShortcut() {
    const ShortcutPlace place = FindShortcut(folder_);
    if (place.Found != ShortcutResult::Done)
        return place.Found;
    if (!files_.IsNormalFile(place.Path))
        return ShortcutResult::Done;
    return files_.Delete(place.Path) ? ShortcutResult::Done : ShortcutResult::Failed;
}

} // namespace varonel::win32
