#pragma once
// The real platform: Win32 services bundled for the program's logic.

#include "platform/Platform.h"
#include "platform/win32/Handles.h"
#include "platform/win32/Win32Desktop.h"
#include "platform/win32/Win32Files.h"
#include "platform/win32/Win32Pictures.h"
#include "platform/win32/Win32Process.h"
#include "platform/win32/Win32Profile.h"
#include "platform/win32/Win32StartUpShortcut.h"
#include "platform/win32/Win32Threads.h"
#include "platform/win32/ui/Win32Ui.h"

namespace varonel::win32 {

struct Win32Platform {
    // First, so that it outlives every COM user: the picture codecs, the shell link object of
    // the Startup shortcut, the shell's opening of files and OLE's file drops. The program's one
    // apartment, on the window thread, joined by the first of them that is needed.
    ComApartment com;
    Win32Process process;
    Win32Files files;
    Win32Profile profile;
    Win32Pictures pictures;
    Win32Desktop desktop{com};
    Win32Dialogs dialogs;
    Win32Clock clock;
    Win32Backend uiBackend{com};
    ui::Application ui{uiBackend};
    Win32StartUpShortcut startUp{files, com};
    Win32Threads threads;

    Platform Services() {
        return Platform{process, files, profile, pictures, desktop,
                        dialogs, clock, startUp, threads};
    }
};

} // namespace varonel::win32
