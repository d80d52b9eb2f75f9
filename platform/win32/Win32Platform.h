#pragma once
// The real platform: Win32 services bundled for the program's logic.

#include "platform/Platform.h"
#include "platform/win32/Handles.h"
#include "platform/win32/Win32Desktop.h"
#include "platform/win32/Win32Files.h"
#include "platform/win32/Win32Pictures.h"
#include "platform/win32/Win32Process.h"
#include "platform/win32/Win32Profile.h"
#include "platform/win32/ui/Win32Ui.h"

namespace varonel::win32 {

struct Win32Platform {
    ComApartment com; // first: the picture codecs and the shell need it
    Win32Process process;
    Win32Files files;
    Win32Profile profile;
    Win32Pictures pictures;
    Win32Desktop desktop;
    Win32Dialogs dialogs;
    Win32Clock clock;
    Win32Backend uiBackend;
    ui::Application ui{uiBackend};

    Platform Services() {
        return Platform{process, files, profile, pictures, desktop, dialogs, clock};
    }
};

} // namespace varonel::win32
