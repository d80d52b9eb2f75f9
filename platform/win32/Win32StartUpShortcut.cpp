#include "platform/win32/Win32StartUpShortcut.h"

#include "platform/Ansi.h"
#include "platform/win32/Handles.h"
#include "platform/win32/Win32Files.h"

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
    wchar_t path[MAX_PATH + 1] = {};
    // Wide: a folder whose name the code page cannot hold comes back whole.
    const bool converted = ::SHGetPathFromIDListW(list.Get(), path) != FALSE;
    list.Reset();
    // A folder without a file-system path cannot hold the file.
    if (!converted || path[0] == L'\0')
        return {ShortcutResult::Failed, {}};
    return {ShortcutResult::Done, StartUpShortcutPath(path)};
}

// Saves the link through its wide interface and reads it back: a shell that keeps a link's
// path in the code page only (Wine 8 does) would have turned characters into "?", and such a
// shortcut would start nothing.
bool SaveWideLink(ComApartment& com, const std::wstring& target, const std::wstring& argument,
                  const std::wstring& file) {
    ComPtr<IShellLinkW> link;
    ComPtr<IPersistFile> persist;
    if (!com.Join() ||
        FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                  reinterpret_cast<void**>(link.Put()))) ||
        FAILED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(persist.Put()))) ||
        FAILED(link->SetPath(target.c_str())) || FAILED(link->SetArguments(argument.c_str())) ||
        FAILED(link->SetShowCmd(ShortcutShowCommand)) ||
        FAILED(link->Resolve(nullptr, SLR_UPDATE)) || FAILED(persist->Save(file.c_str(), FALSE)))
        return false;
    ComPtr<IShellLinkW> check;
    ComPtr<IPersistFile> load;
    wchar_t stored[MAX_PATH * 2] = {};
    wchar_t arguments[MAX_PATH] = {};
    return SUCCEEDED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                        IID_IShellLinkW, reinterpret_cast<void**>(check.Put()))) &&
           SUCCEEDED(
               check->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(load.Put()))) &&
           SUCCEEDED(load->Load(file.c_str(), STGM_READ)) &&
           SUCCEEDED(check->GetPath(stored, MAX_PATH * 2, nullptr, SLGP_RAWPATH)) &&
           SUCCEEDED(check->GetArguments(arguments, MAX_PATH)) && target == stored &&
           argument == arguments;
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
    // The ANSI link interface wherever the code page holds the text, as the link was always
    // made; the wide one for any other program folder.
    const std::optional<std::string> ansiTarget = ansi::Encode(target);
    const std::optional<std::string> ansiArgument = ansi::Encode(argument);
    if (!ansiTarget || !ansiArgument) {
        const bool saved = ReplaceFileFrom(
            place.Path, TemporaryFolderFor(place.Path, target), [&](const std::wstring& temporary) {
                return SaveWideLink(com_, target, std::wstring(argument), temporary);
            });
        return saved ? ShortcutResult::Done : ShortcutResult::Failed;
    }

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
