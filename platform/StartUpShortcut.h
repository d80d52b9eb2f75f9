#pragma once
// The shortcut in the current user's Startup folder through which the shell starts the program
// at logon. There is one such file, "Varonel Start Up.lnk"; no other file of the folder is
// looked at, not even a shortcut of another name that starts the program.

#include <string>
#include <string_view>

namespace varonel {

inline constexpr std::wstring_view StartUpShortcutName = L"Varonel Start Up.lnk";

// The shortcut's full path in `folder`: one backslash between them, also when the folder (a
// drive root, say) already ends in one.
inline std::wstring StartUpShortcutPath(std::wstring folder) {
    if (folder.empty() || folder.back() != L'\\')
        folder += L'\\';
    return folder += StartUpShortcutName;
}

enum class ShortcutResult {
    Done,     // written, deleted, or there was nothing to delete
    NoFolder, // the shell knows no Startup folder for this user: nothing was done
    // The shortcut could not be written or deleted: the Startup folder has no file-system path,
    // a call of the shell refused, the file is read-only or in use, or the target or argument
    // has no form in the ANSI code page. The shortcut that was there stays as it was.
    Failed,
};

// SW_SHOW: the program started through the shortcut shows its windows normally.
inline constexpr int ShortcutShowCommand = 5;

// Both calls look the Startup folder up anew, so that they follow the shell's setting.
class StartUpShortcut {
public:
    virtual ~StartUpShortcut() = default;

    // Writes the shortcut anew, replacing one that is there: it starts `target` with
    // `argument`, shown normally; no working folder, description, icon or hot key is set.
    // The new file is made beside the old one and moved over it only when complete.
    virtual ShortcutResult MakeStartUpShortcut(const std::wstring& target,
                                               std::wstring_view argument) = 0;

    // Deletes the shortcut when it is there as a normal file (read-only counts; a hidden or a
    // system file is not found and stays).
    virtual ShortcutResult DeleteStartUpShortcut() = 0;
};

} // namespace varonel
