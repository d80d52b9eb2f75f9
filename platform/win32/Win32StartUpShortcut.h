#pragma once
#include "platform/Files.h"
#include "platform/StartUpShortcut.h"

#include <shlobj.h>

namespace varonel::win32 {

// The shortcut through the shell link object, an in-process COM object: it is used on the
// window thread, whose COM apartment (Win32Platform's) lives as long as the program.
class Win32StartUpShortcut final : public StartUpShortcut {
public:
    // `folder` is the shell's special folder that holds the shortcut: the user's Startup
    // folder, unless a test names a folder the shell knows no path for, or none at all.
    explicit Win32StartUpShortcut(Files& files, int folder = CSIDL_STARTUP)
        : files_(files), folder_(folder) {}

    ShortcutResult MakeStartUpShortcut(const std::wstring& target,
                                       std::wstring_view argument) override;
    ShortcutResult DeleteStartUpShortcut() override;

private:
    Files& files_;
    int folder_;
};

} // namespace varonel::win32
