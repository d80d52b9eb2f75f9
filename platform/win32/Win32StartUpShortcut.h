#pragma once
#include "platform/Files.h"
#include "platform/StartUpShortcut.h"
#include "platform/win32/Handles.h"

#include <shlobj.h>

namespace varonel::win32 {

// The shortcut through the shell link object, an in-process COM object: it is used on the
// window thread, whose COM apartment (Win32Platform's, joined on first use) lives as long as the
// program.
class Win32StartUpShortcut final : public StartUpShortcut {
public:
    // `folder` is the shell's special folder that holds the shortcut: the user's Startup
    // folder, unless a test names a folder the shell knows no path for, or none at all.
    Win32StartUpShortcut(Files& files, ComApartment& com, int folder = CSIDL_STARTUP)
        : files_(files), com_(com), folder_(folder) {}

    ShortcutResult MakeStartUpShortcut(const std::wstring& target,
                                       std::wstring_view argument) override;
    ShortcutResult DeleteStartUpShortcut() override;

private:
    Files& files_;
    ComApartment& com_;
    int folder_;
};

} // namespace varonel::win32
