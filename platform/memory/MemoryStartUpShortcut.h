#pragma once
// The Startup folder without a shell: the shortcut is a record of what was written, and the
// tests decide whether the folder exists and whether the system refuses.

#include "platform/Ansi.h"
#include "platform/StartUpShortcut.h"

#include <optional>
#include <string>
#include <vector>

namespace varonel {

struct ShortcutRecord {
    std::wstring Target;
    std::wstring Arguments;
    int ShowCommand = 0;
    friend bool operator==(const ShortcutRecord&, const ShortcutRecord&) = default;
};

class MemoryStartUpShortcut final : public StartUpShortcut {
public:
    // False: the shell knows no Startup folder (no item identifier list).
    bool FolderFound = true;
    // True: every write and deletion fails, as a read-only or locked file or a refusing shell
    // call makes it.
    bool Refuses = false;
    // The shortcut file, while there is one.
    std::optional<ShortcutRecord> Shortcut;
    // Every call in order: "make:<target>|<argument>" or "delete".
    std::vector<std::wstring> Calls;

    ShortcutResult MakeStartUpShortcut(const std::wstring& target,
                                       std::wstring_view argument) override {
        Calls.push_back(L"make:" + target + L"|" + std::wstring(argument));
        if (!FolderFound)
            return ShortcutResult::NoFolder;
        // The shell link takes ANSI text: a target the code page cannot hold cannot be written.
        if (Refuses || !ansi::Encode(target) || !ansi::Encode(argument))
            return ShortcutResult::Failed;
        Shortcut = ShortcutRecord{target, std::wstring(argument), ShortcutShowCommand};
        return ShortcutResult::Done;
    }

    ShortcutResult DeleteStartUpShortcut() override {
        Calls.push_back(L"delete");
        if (!FolderFound)
            return ShortcutResult::NoFolder;
        if (!Shortcut)
            return ShortcutResult::Done;
        if (Refuses)
            return ShortcutResult::Failed;
        Shortcut.reset();
        return ShortcutResult::Done;
    }
};

} // namespace varonel
